#pragma once
// An integer guarded by a mutex of its own, for flags that one thread sets
// and another reads (a download's stop request, a worker's state). Reading
// and writing each wait for the mutex without a time limit.
#include "win32/types.h"

class CMutexInt {
public:
    explicit CMutexInt(int value = 0);
    virtual ~CMutexInt();
    CMutexInt(const CMutexInt&) = delete;
    CMutexInt& operator=(const CMutexInt&) = delete;

    int Get() const;
    void Set(int value);

    operator int() const { return Get(); }
    CMutexInt& operator=(int value) {
        Set(value);
        return *this;
    }

private:
    int m_nValue;
    HANDLE m_hMutex;
};

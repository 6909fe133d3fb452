#include "win32/mutexint.h"

#include "win32/sync.h"

CMutexInt::CMutexInt(int value) : m_nValue(value), m_hMutex(CreateMutex(nullptr, FALSE, nullptr)) {}

CMutexInt::~CMutexInt() {
    if (m_hMutex) CloseHandle(m_hMutex);
}

int CMutexInt::Get() const {
    WaitForSingleObject(m_hMutex, INFINITE);
    const int value = m_nValue;
    ReleaseMutex(m_hMutex);
    return value;
}

void CMutexInt::Set(int value) {
    WaitForSingleObject(m_hMutex, INFINITE);
    m_nValue = value;
    ReleaseMutex(m_hMutex);
}

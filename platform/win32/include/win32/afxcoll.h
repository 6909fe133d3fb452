/*
 * Implements three containers for callers that expect MFC semantics: an array over one
 * std::vector, a doubly linked list, and a hash map with chained buckets. The list and the map
 * hand out node addresses as POSITION values, so a position stays usable until its own entry is
 * removed, while array references and data pointers die when the vector reallocates. Insertions
 * and lookups go through a few private helpers that keep links, counts and buckets consistent. The
 * typed wrappers and named classes add casts or overloads and hold no state of their own. Nothing
 * here locks, so sharing a container between threads needs outside synchronisation.
 */
#pragma once
// MFC collections: CArray, CList and CMap with MFC's operations and iteration
// by POSITION, and the named classes built on them (CStringArray, CUIntArray,
// CPtrArray, CObArray, CStringList, CPtrList, CMapStringToString,
// CMapStringToPtr, CMapWordToPtr, CMapPtrToPtr, ...).
//
// An index outside the array in GetAt/SetAt/ElementAt/operator[]/RemoveAt and
// a null POSITION given to GetNext/GetAt/RemoveAt are faults of the caller:
// they stop the program with a message instead of touching foreign memory.
#include "win32/cobject.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace win32::detail {
// Must not return: the callers do not handle a return, and Check, for one, would go on to hand
// back the bad index. List and map callers pass index -1, since a position has no number to
// report.
[[noreturn]] void CollectionFault(const char* what, long long index, long long size);
}

// ---------------------------------------------------------------- CArray

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    // Starts a new CObject base and copies only the elements. For pointer element types both
    // arrays then refer to the same objects.
    CArray(const CArray& o) : CObject(), m_data(o.m_data) {}
    CArray& operator=(const CArray& o) { m_data = o.m_data; return *this; }
    CArray(CArray&&) noexcept = default;
    CArray& operator=(CArray&&) noexcept = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    // Gives -1 for an empty array, so a loop running from 0 while i <= GetUpperBound() does
    // nothing.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // Growing value-initialises the new elements (zero for numbers, null for pointers) and
    // shrinking destroys the tail. A negative size counts as 0, and growBy has no effect because
    // the vector picks its own capacity.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
        (void)growBy;
        m_data.resize(newSize < 0 ? 0 : static_cast<size_t>(newSize));
    }
    // May reallocate, so pointers from GetData and element references must be fetched again
    // afterwards.
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(INT_PTR i) const { return m_data[Check(i)]; }
    // Replaces an existing element only; an index equal to the size is a fault here, whereas
    // SetAtGrow accepts it.
    void SetAt(INT_PTR i, ARG_TYPE e) { m_data[Check(i)] = e; }
    TYPE& ElementAt(INT_PTR i) { return m_data[Check(i)]; }
    const TYPE& ElementAt(INT_PTR i) const { return m_data[Check(i)]; }
    TYPE& operator[](INT_PTR i) { return m_data[Check(i)]; }
    const TYPE& operator[](INT_PTR i) const { return m_data[Check(i)]; }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    // Writes at any non-negative index, growing when needed. With 2 elements, index 5 resizes to
    // 6: elements 2 to 4 are value-initialised and element 5 receives the value.
    void SetAtGrow(INT_PTR i, ARG_TYPE e) {
        if (i < 0)
            win32::detail::CollectionFault("CArray::SetAtGrow", i, GetSize());
        if (static_cast<size_t>(i) >= m_data.size()) {
            TYPE value(e);  // `e` may refer into the array, which growing moves
            m_data.resize(static_cast<size_t>(i) + 1);
            m_data[static_cast<size_t>(i)] = std::move(value);
            return;
        }
        m_data[static_cast<size_t>(i)] = e;
    }
    INT_PTR Add(ARG_TYPE e) {
        // Needs no copy of `e` first, unlike the resize in SetAtGrow: push_back itself copes with
        // an argument that lives inside the vector.
        m_data.push_back(e);
        return GetSize() - 1;
    }
    // Returns the old size, which is the index of the first appended element.
    INT_PTR Append(const CArray& src) {
        INT_PTR old = GetSize();
        if (&src == this) {
            // A vector may not insert a range of its own iterators, so appending an array to
            // itself goes through a copy.
            std::vector<TYPE> copy(m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        } else {
            m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        }
        return old;
    }
    void Copy(const CArray& src) {
        if (&src != this)
            m_data = src.m_data;
    }
    // Inserting past the end first grows the array to `index`.
    void InsertAt(INT_PTR index, ARG_TYPE e, INT_PTR count = 1) {
        if (index < 0 || count < 0)
            win32::detail::CollectionFault("CArray::InsertAt", index, GetSize());
        TYPE value(e);  // `e` may refer into the array
        // With 2 elements, inserting one at index 5 first grows to 5 and then inserts, for a final
        // size of 6. The growth happens even when count is 0.
        if (static_cast<size_t>(index) > m_data.size())
            m_data.resize(static_cast<size_t>(index));
        m_data.insert(m_data.begin() + index, static_cast<size_t>(count), value);
    }
    void InsertAt(INT_PTR start, const CArray* src) {
        if (!src)
            return;
        // Taken before any resize, so that inserting an array into itself adds its original
        // contents, without the gap elements the resize may create.
        std::vector<TYPE> copy(src->m_data);
        if (start < 0)
            win32::detail::CollectionFault("CArray::InsertAt", start, GetSize());
        if (static_cast<size_t>(start) > m_data.size())
            m_data.resize(static_cast<size_t>(start));
        m_data.insert(m_data.begin() + start, copy.begin(), copy.end());
    }
    // The whole range must lie inside the array: with 5 elements, index 3 and count 3 end at 6 and
    // fault. Index equal to the size is accepted with count 0. Later elements move down, so a loop
    // that removes as it goes should run from the top or not advance after a removal.
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        if (index < 0 || count < 0 || index + count > GetSize())
            win32::detail::CollectionFault("CArray::RemoveAt", index + count, GetSize());
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

    // Range-for support
    TYPE* begin() { return m_data.data(); }
    TYPE* end() { return m_data.data() + m_data.size(); }
    const TYPE* begin() const { return m_data.data(); }
    const TYPE* end() const { return m_data.data() + m_data.size(); }

private:
    // Every single-element access that cannot grow the array passes through here. The sign is
    // tested before the cast, as a negative index would otherwise turn into a huge unsigned one.
    size_t Check(INT_PTR i) const {
        if (i < 0 || static_cast<size_t>(i) >= m_data.size())
            win32::detail::CollectionFault("CArray index", i, GetSize());
        return static_cast<size_t>(i);
    }
    // TYPE cannot be bool: std::vector<bool> packs its elements and has no real references for
    // ElementAt and operator[] to return.
    std::vector<TYPE> m_data;
};

// Typed-pointer wrappers over CPtrArray / CObArray and the lists.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR i) const { return static_cast<TYPE>(BASE_CLASS::GetAt(i)); }
    // Exposes the stored slot itself so that callers can assign through it. Unlike GetAt, the cast
    // adjusts no address, so a TYPE pointer must have the same address as the base pointer stored
    // in the slot.
    TYPE& ElementAt(INT_PTR i) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(i)); }
    void SetAt(INT_PTR i, TYPE p) { BASE_CLASS::SetAt(i, p); }
    void SetAtGrow(INT_PTR i, TYPE p) { BASE_CLASS::SetAtGrow(i, p); }
    INT_PTR Add(TYPE p) { return BASE_CLASS::Add(p); }
    void InsertAt(INT_PTR i, TYPE p, INT_PTR count = 1) { BASE_CLASS::InsertAt(i, p, count); }
    TYPE operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }
};

class CByteArray : public CArray<BYTE, BYTE> {};
class CWordArray : public CArray<WORD, WORD> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CPtrArray : public CArray<void*, void*> {};
class CObArray : public CArray<CObject*, CObject*> {};
class CStringArray : public CArray<CString, const CString&> {
public:
    // Declaring any Add here hides the inherited one, so the CString form is repeated beside the
    // char pointer form.
    INT_PTR Add(const CString& s) { return CArray::Add(s); }
    INT_PTR Add(const char* s) { return CArray::Add(CString(s)); }
};

// ---------------------------------------------------------------- CList

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    // A node stays at one address from insertion to removal; that address is what callers hold as
    // a POSITION.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    CList() = default;
    explicit CList(INT_PTR /*blockSize*/) {}
    // Copying is disabled because a memberwise copy would share the nodes and both destructors
    // would delete them.
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return Node(m_pHead, "CList::GetHead")->data; }
    const TYPE& GetHead() const { return Node(m_pHead, "CList::GetHead")->data; }
    TYPE& GetTail() { return Node(m_pTail, "CList::GetTail")->data; }
    const TYPE& GetTail() const { return Node(m_pTail, "CList::GetTail")->data; }

    TYPE RemoveHead() {
        CNode* n = Node(m_pHead, "CList::RemoveHead");
        // The value has to be moved out first, because Unlink deletes the node.
        TYPE v = std::move(n->data);
        Unlink(n);
        return v;
    }
    TYPE RemoveTail() {
        CNode* n = Node(m_pTail, "CList::RemoveTail");
        TYPE v = std::move(n->data);
        Unlink(n);
        return v;
    }
    POSITION AddHead(ARG_TYPE e) { return Pos(InsertNode(nullptr, m_pHead, e)); }
    POSITION AddTail(ARG_TYPE e) { return Pos(InsertNode(m_pTail, nullptr, e)); }
    void AddHead(CList* other) {
        if (!other) return;
        // The items are collected before anything is inserted, so a list can be added to itself
        // without the walk chasing its own new nodes. The other list keeps its items.
        std::vector<TYPE> items;
        for (CNode* n = other->m_pHead; n; n = n->pNext) items.push_back(n->data);
        // Walks backwards because each AddHead goes in front of the last: adding {a, b} to {c}
        // inserts b, then a, and gives a, b, c.
        for (auto it = items.rbegin(); it != items.rend(); ++it) AddHead(*it);
    }
    void AddTail(CList* other) {
        if (!other) return;
        std::vector<TYPE> items;
        for (CNode* n = other->m_pHead; n; n = n->pNext) items.push_back(n->data);
        for (auto& v : items) AddTail(v);
    }
    void RemoveAll() {
        CNode* n = m_pHead;
        while (n) {
            CNode* next = n->pNext;
            delete n;
            n = next;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return Pos(m_pHead); }
    POSITION GetTailPosition() const { return Pos(m_pTail); }
    // Returns the item at pos and moves pos to the following one, or to null after the tail. To
    // remove the item just returned, keep a copy of pos from before the call, since pos has
    // already moved on.
    TYPE& GetNext(POSITION& pos) {
        CNode* n = Node(At(pos), "CList::GetNext");
        pos = Pos(n->pNext);
        return n->data;
    }
    const TYPE& GetNext(POSITION& pos) const {
        CNode* n = Node(At(pos), "CList::GetNext");
        pos = Pos(n->pNext);
        return n->data;
    }
    TYPE& GetPrev(POSITION& pos) {
        CNode* n = Node(At(pos), "CList::GetPrev");
        pos = Pos(n->pPrev);
        return n->data;
    }
    const TYPE& GetPrev(POSITION& pos) const {
        CNode* n = Node(At(pos), "CList::GetPrev");
        pos = Pos(n->pPrev);
        return n->data;
    }
    TYPE& GetAt(POSITION pos) { return Node(At(pos), "CList::GetAt")->data; }
    const TYPE& GetAt(POSITION pos) const { return Node(At(pos), "CList::GetAt")->data; }
    void SetAt(POSITION pos, ARG_TYPE e) { Node(At(pos), "CList::SetAt")->data = e; }
    // The position is dead after this call, as is any other copy of it. Positions of other items
    // remain valid.
    void RemoveAt(POSITION pos) { Unlink(Node(At(pos), "CList::RemoveAt")); }
    POSITION InsertBefore(POSITION pos, ARG_TYPE e) {
        // A null position means the front of the list here and the end of it in InsertAfter, so
        // neither call faults on null.
        if (!pos) return AddHead(e);
        CNode* n = Node(At(pos), "CList::InsertBefore");
        return Pos(InsertNode(n->pPrev, n, e));
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE e) {
        if (!pos) return AddTail(e);
        CNode* n = Node(At(pos), "CList::InsertAfter");
        return Pos(InsertNode(n, n->pNext, e));
    }
    // Compares with TYPE's == from the head, or from the item after startAfter. Passing the last
    // result back in therefore finds the next match instead of the same one.
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
        CNode* n = startAfter ? Node(At(startAfter), "CList::Find")->pNext : m_pHead;
        for (; n; n = n->pNext)
            if (n->data == value)
                return Pos(n);
        return nullptr;
    }
    // Walks index links from the head, so the cost grows with the index. An index out of range
    // gives null, not a fault.
    POSITION FindIndex(INT_PTR index) const {
        if (index < 0 || index >= m_nCount)
            return nullptr;
        CNode* n = m_pHead;
        while (index-- > 0)
            n = n->pNext;
        return Pos(n);
    }

private:
    static POSITION Pos(CNode* n) { return reinterpret_cast<POSITION>(n); }
    static CNode* At(POSITION p) { return reinterpret_cast<CNode*>(p); }
    static CNode* Node(CNode* n, const char* what) {
        if (!n)
            win32::detail::CollectionFault(what, -1, 0);
        return n;
    }
    // Links a new node between two neighbours; a null prev makes it the head and a null next makes
    // it the tail. The callers must pass adjacent nodes, or the items between them drop out of the
    // chain.
    CNode* InsertNode(CNode* prev, CNode* next, ARG_TYPE e) {
        CNode* n = new CNode{next, prev, TYPE(e)};
        if (prev) prev->pNext = n; else m_pHead = n;
        if (next) next->pPrev = n; else m_pTail = n;
        ++m_nCount;
        return n;
    }
    // Joins the neighbours, or moves the head or tail when there is no neighbour on that side,
    // then deletes the node. It must be called with a node of this list, as the ends and the count
    // changed are this list's.
    void Unlink(CNode* n) {
        if (n->pPrev) n->pPrev->pNext = n->pNext; else m_pHead = n->pNext;
        if (n->pNext) n->pNext->pPrev = n->pPrev; else m_pTail = n->pPrev;
        delete n;
        --m_nCount;
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

class CStringList : public CList<CString, const CString&> {
public:
    using CList::AddHead;
    using CList::AddTail;
    POSITION AddHead(const char* s) { return CList::AddHead(CString(s)); }
    POSITION AddTail(const char* s) { return CList::AddTail(CString(s)); }
};
// The pointer collections do not own what they point to: removing an entry or destroying the list
// frees the nodes only.
class CPtrList : public CList<void*, void*> {};
class CObList : public CList<CObject*, CObject*> {};

// Casts void* or CObject* items to TYPE on the way out without a run-time check, so each item must
// really be a TYPE. The redeclared AddHead and AddTail hide the base's overloads that take a whole
// list.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    TYPE GetNext(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetNext(pos)); }
    TYPE GetPrev(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(pos)); }
    TYPE GetAt(POSITION pos) const { return static_cast<TYPE>(BASE_CLASS::GetAt(pos)); }
    POSITION AddHead(TYPE p) { return BASE_CLASS::AddHead(p); }
    POSITION AddTail(TYPE p) { return BASE_CLASS::AddTail(p); }
};

// ---------------------------------------------------------------- CMap

// Hash of a map key: integers and pointers by value, texts by their bytes,
// anything else by std::hash. Specialise for other key types when needed.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
    using K = std::decay_t<ARG_KEY>;
    if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
        // Folds the high half into the low half so that 64-bit keys differing only above bit 31
        // still hash apart. Key 5 gives 387276917 after truncation to 32 bits, which is bucket 2
        // of 17.
        auto v = static_cast<unsigned long long>(key);
        return static_cast<UINT>((v ^ (v >> 32)) * 2654435761u);
    } else if constexpr (std::is_same_v<K, const char*> || std::is_same_v<K, char*>) {
        UINT h = 2166136261u;
        // A null text hashes like an empty one.
        for (const char* s = key; s && *s; ++s)
            h = (h ^ static_cast<unsigned char>(*s)) * 16777619u;
        return h;
    } else if constexpr (std::is_pointer_v<K>) {
        // Drops the low four bits, so addresses within the same 16-byte block share a hash.
        // Lookups stay correct because they compare the keys as well.
        auto v = reinterpret_cast<uintptr_t>(key) >> 4;
        return static_cast<UINT>((v ^ (v >> 32)) * 2654435761u);
    } else if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        // Uses the same arithmetic as the char pointer branch, so equal texts hash alike in both
        // forms. Zero bytes inside the text count here, while the char pointer form stops at the
        // first one.
        std::string_view s = key;
        UINT h = 2166136261u;
        for (unsigned char c : s)
            h = (h ^ c) * 16777619u;
        return h;
    } else {
        return static_cast<UINT>(std::hash<K>()(key));
    }
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    // The key is const because changing it in place would leave the entry in the bucket of its old
    // hash.
    struct CPair {
        const KEY key;
        VALUE value;
    };

private:
    struct CAssoc : CPair {
        CAssoc* pNext;
        // The full hash, kept so that rehashing and iteration need not compute it again and
        // lookups can skip most key comparisons.
        UINT nHashValue;
        CAssoc(ARG_KEY k, UINT h) : CPair{KEY(k), VALUE()}, pNext(nullptr), nHashValue(h) {}
    };

public:
    explicit CMap(INT_PTR /*blockSize*/ = 10) {}
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Leaves value untouched when the key is missing.
    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        const CAssoc* a = Find(key);
        if (!a)
            return FALSE;
        value = a->value;
        return TRUE;
    }
    const CPair* PLookup(ARG_KEY key) const { return Find(key); }
    CPair* PLookup(ARG_KEY key) { return const_cast<CAssoc*>(Find(key)); }
    // Returns the value for the key and inserts a value-initialised one (zero, null or empty) when
    // the key is missing. Use Lookup or PLookup for a test that must not add entries.
    VALUE& operator[](ARG_KEY key) {
        if (CAssoc* a = const_cast<CAssoc*>(Find(key)))
            return a->value;
        // The table is created on first insertion and grows at two entries per bucket: 17 buckets
        // hold 34 entries, and the 35th triggers a rehash to 17 * 4 + 1 = 69. This must come
        // before the bucket is computed, since the bucket depends on the table size.
        if (m_buckets.empty())
            InitHashTable(17);
        else if (static_cast<size_t>(m_nCount) >= m_buckets.size() * 2)
            Rehash(m_buckets.size() * 4 + 1);
        UINT h = HashKey<ARG_KEY>(key);
        auto* a = new CAssoc(key, h);
        size_t b = h % m_buckets.size();
        a->pNext = m_buckets[b];
        m_buckets[b] = a;
        ++m_nCount;
        return a->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key) {
        if (m_buckets.empty())
            return FALSE;
        UINT h = HashKey<ARG_KEY>(key);
        // Points at whichever pointer leads to the current entry, the bucket head or a pNext, so
        // unlinking is the same assignment in both cases.
        CAssoc** link = &m_buckets[h % m_buckets.size()];
        for (CAssoc* a = *link; a; link = &a->pNext, a = a->pNext) {
            if (a->nHashValue == h && a->key == key) {
                *link = a->pNext;
                delete a;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll() {
        for (CAssoc*& head : m_buckets) {
            CAssoc* a = head;
            while (a) {
                CAssoc* next = a->pNext;
                delete a;
                a = next;
            }
            // Clears the heads but keeps the table size, so a map that is refilled does not have
            // to grow again.
            head = nullptr;
        }
        m_nCount = 0;
    }

    // Iteration: GetStartPosition, then GetNextAssoc until the position is null.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    // Moves pos on before returning, so the entry just returned may be removed during the loop.
    // Adding entries may rehash and change the order, so some could be skipped or met twice. The
    // order is that of the buckets, not of insertion.
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
        const CAssoc* a = NextOf(pos, "CMap::GetNextAssoc");
        key = a->key;
        value = a->value;
    }
    const CPair* PGetFirstAssoc() const { return First(); }
    CPair* PGetFirstAssoc() { return const_cast<CAssoc*>(First()); }
    // The downcast holds because each pair the map hands out is the base of a CAssoc. The pair
    // must still be in the map, as its link and hash are read to find the next one.
    const CPair* PGetNextAssoc(const CPair* p) const { return Next(static_cast<const CAssoc*>(p)); }
    CPair* PGetNextAssoc(const CPair* p) { return const_cast<CAssoc*>(Next(static_cast<const CAssoc*>(p))); }

    UINT GetHashTableSize() const { return static_cast<UINT>(m_buckets.size()); }
    void InitHashTable(UINT size, BOOL /*allocNow*/ = TRUE) {
        if (size == 0)
            size = 17;
        // With no entries there are no nodes to lose, so the table can be overwritten; otherwise
        // the entries are moved into the new size.
        if (m_nCount == 0)
            m_buckets.assign(size, nullptr);
        else
            Rehash(size);
    }

private:
    const CAssoc* Find(ARG_KEY key) const {
        if (m_buckets.empty())
            return nullptr;
        UINT h = HashKey<ARG_KEY>(key);
        // The stored hash is compared first, as it is cheap and rules out most other entries; key
        // equality then decides.
        for (const CAssoc* a = m_buckets[h % m_buckets.size()]; a; a = a->pNext)
            if (a->nHashValue == h && a->key == key)
                return a;
        return nullptr;
    }
    const CAssoc* First() const {
        for (const CAssoc* head : m_buckets)
            if (head)
                return head;
        return nullptr;
    }
    const CAssoc* Next(const CAssoc* a) const {
        if (!a)
            return nullptr;
        if (a->pNext)
            return a->pNext;
        // At the end of a chain, the entry's stored hash tells which bucket it was in, and the
        // search goes on from the bucket after it.
        for (size_t b = a->nHashValue % m_buckets.size() + 1; b < m_buckets.size(); ++b)
            if (m_buckets[b])
                return m_buckets[b];
        return nullptr;
    }
    const CAssoc* NextOf(POSITION& pos, const char* what) const {
        const CAssoc* a = pos == BEFORE_START_POSITION ? First() : reinterpret_cast<const CAssoc*>(pos);
        if (!a)
            win32::detail::CollectionFault(what, -1, m_nCount);
        pos = reinterpret_cast<POSITION>(const_cast<CAssoc*>(Next(a)));
        return a;
    }
    // Relinks the existing nodes instead of copying them, so value references, CPair pointers and
    // positions survive. Size must not be 0, as it is a divisor; InitHashTable turns 0 into 17 for
    // that reason.
    void Rehash(size_t size) {
        std::vector<CAssoc*> fresh(size, nullptr);
        for (CAssoc* head : m_buckets) {
            while (head) {
                CAssoc* next = head->pNext;
                size_t b = head->nHashValue % size;
                head->pNext = fresh[b];
                fresh[b] = head;
                head = next;
            }
        }
        m_buckets.swap(fresh);
    }

    std::vector<CAssoc*> m_buckets;
    INT_PTR m_nCount = 0;
};

// In the text-keyed maps callers pass a char pointer, and the entry keeps its own CString built
// from it.
class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {};
class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {};
class CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};
class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    BOOL Lookup(KEY key, VALUE& value) const {
        // Goes through PLookup because the base Lookup needs a reference to its own value type, to
        // which a VALUE variable cannot bind. A missing key leaves value unchanged.
        auto* p = BASE_CLASS::PLookup(key);
        if (!p)
            return FALSE;
        value = static_cast<VALUE>(p->value);
        return TRUE;
    }
    void SetAt(KEY key, VALUE value) { BASE_CLASS::SetAt(key, value); }
};

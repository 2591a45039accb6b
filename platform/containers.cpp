#include <korvel/containers.h>

#include <cstdint>
#include <new>

// ---------------------------------------------------------------------------
// Exceptions

CException::CException(BOOL autoDelete) : m_autoDelete(autoDelete) {}

CException::~CException() = default;

void CException::Delete() {
    if (m_autoDelete) {
        delete this;
    }
}

CMemoryException::CMemoryException(BOOL autoDelete) : CException(autoDelete) {}

CMemoryException::~CMemoryException() = default;

CInvalidArgException::CInvalidArgException(BOOL autoDelete) : CException(autoDelete) {}

CInvalidArgException::~CInvalidArgException() = default;

namespace korvel::detail {
namespace {

/// The one non-auto-delete instance of E, built in static storage on first
/// use and never destroyed, so a pointer to it stays valid however late it is
/// thrown or caught. Building it allocates nothing.
template <class E>
E* PermanentInstance() {
    alignas(E) static unsigned char storage[sizeof(E)];
    static E* const instance = ::new (static_cast<void*>(storage)) E(0);
    return instance;
}

} // namespace
} // namespace korvel::detail

void AfxThrowMemoryException() {
    throw korvel::detail::PermanentInstance<CMemoryException>();
}

void AfxThrowInvalidArgException() {
    throw korvel::detail::PermanentInstance<CInvalidArgException>();
}

// ---------------------------------------------------------------------------
// CMapPtrToPtr: a chained hash table whose entries are also linked in
// insertion order, which gives iteration and O(1) removal.

namespace korvel::detail {

struct PositionNode {
    void* key;
    void* value;
    PositionNode* chainNext; // next entry in the same bucket
    PositionNode* prev;      // previous entry in insertion order
    PositionNode* next;      // next entry in insertion order
};

namespace {

constexpr std::size_t kInitialBucketCount = 17;

/// A zeroed bucket array of the given length, or null when storage fails.
PositionNode** NewBuckets(std::size_t count) noexcept {
    return new (std::nothrow) PositionNode* [count] {};
}

/// Bucket of key in a table of bucketCount buckets. Objects are aligned, so
/// the low bits of a pointer carry little; fold the higher ones in.
std::size_t HashToBucket(const void* key, std::size_t bucketCount) noexcept {
    const auto bits = reinterpret_cast<std::uintptr_t>(key);
    return static_cast<std::size_t>((bits ^ (bits >> 4) ^ (bits >> 12)) % bucketCount);
}

/// Pushes node onto the front of a bucket's chain.
void PushToChain(PositionNode*& bucket, PositionNode* node) noexcept {
    node->chainNext = bucket;
    bucket = node;
}

/// Appends node to the insertion-order list whose ends are first and last.
void AppendToOrder(PositionNode* node, PositionNode*& first, PositionNode*& last) noexcept {
    node->prev = last;
    node->next = nullptr;
    (last != nullptr ? last->next : first) = node;
    last = node;
}

/// Unlinks node from the insertion-order list whose ends are first and last.
void UnlinkFromOrder(PositionNode* node, PositionNode*& first, PositionNode*& last) noexcept {
    (node->prev != nullptr ? node->prev->next : first) = node->next;
    (node->next != nullptr ? node->next->prev : last) = node->prev;
}

} // namespace
} // namespace korvel::detail

using korvel::detail::PositionNode;

CMapPtrToPtr::CMapPtrToPtr(INT_PTR /*blockSize*/) {}

CMapPtrToPtr::~CMapPtrToPtr() {
    RemoveAll();
}

BOOL CMapPtrToPtr::Lookup(void* key, void*& value) const {
    const PositionNode* node = Find(key);
    if (node == nullptr) {
        return 0;
    }
    value = node->value;
    return 1;
}

void CMapPtrToPtr::SetAt(void* key, void* newValue) {
    (*this)[key] = newValue;
}

void*& CMapPtrToPtr::operator[](void* key) {
    PositionNode* node = Find(key);
    if (node == nullptr) {
        node = Insert(key);
    }
    return node->value;
}

BOOL CMapPtrToPtr::RemoveKey(void* key) {
    if (m_buckets == nullptr) {
        return 0;
    }
    PositionNode** link = &m_buckets[BucketOf(key)];
    while (*link != nullptr && (*link)->key != key) {
        link = &(*link)->chainNext;
    }
    PositionNode* node = *link;
    if (node == nullptr) {
        return 0;
    }
    *link = node->chainNext;
    korvel::detail::UnlinkFromOrder(node, m_first, m_last);
    delete node;
    --m_count;
    return 1;
}

void CMapPtrToPtr::RemoveAll() noexcept {
    for (PositionNode* node = m_first; node != nullptr;) {
        PositionNode* next = node->next;
        delete node;
        node = next;
    }
    delete[] m_buckets;
    m_buckets = nullptr;
    m_bucketCount = 0;
    m_count = 0;
    m_first = nullptr;
    m_last = nullptr;
}

void CMapPtrToPtr::GetNextAssoc(POSITION& pos, void*& key, void*& value) const {
    if (pos == nullptr) {
        AfxThrowInvalidArgException();
    }
    key = pos->key;
    value = pos->value;
    pos = pos->next;
}

PositionNode* CMapPtrToPtr::Find(void* key) const noexcept {
    if (m_buckets == nullptr) {
        return nullptr;
    }
    PositionNode* node = m_buckets[BucketOf(key)];
    while (node != nullptr && node->key != key) {
        node = node->chainNext;
    }
    return node;
}

/// Links a new entry for key (absent) with a null value. Raises
/// CMemoryException, leaving the map unchanged, when storage fails.
PositionNode* CMapPtrToPtr::Insert(void* key) {
    ReserveFor(m_count + 1);
    auto* node = new (std::nothrow) PositionNode{key, nullptr, nullptr, nullptr, nullptr};
    if (node == nullptr) {
        AfxThrowMemoryException();
    }
    korvel::detail::PushToChain(m_buckets[BucketOf(key)], node);
    korvel::detail::AppendToOrder(node, m_first, m_last);
    ++m_count;
    return node;
}

/// Ensures a bucket table exists and, when count entries would exceed one per
/// bucket, tries to enlarge it. Raises CMemoryException only when there is no
/// table at all; failing to enlarge one merely keeps the longer chains.
void CMapPtrToPtr::ReserveFor(INT_PTR count) {
    if (m_buckets == nullptr) {
        m_buckets = korvel::detail::NewBuckets(korvel::detail::kInitialBucketCount);
        if (m_buckets == nullptr) {
            AfxThrowMemoryException();
        }
        m_bucketCount = korvel::detail::kInitialBucketCount;
    }
    if (static_cast<std::size_t>(count) <= m_bucketCount) {
        return;
    }
    const std::size_t grownCount = 2 * m_bucketCount + 1;
    PositionNode** grown = korvel::detail::NewBuckets(grownCount);
    if (grown == nullptr) {
        return;
    }
    for (PositionNode* node = m_first; node != nullptr; node = node->next) {
        korvel::detail::PushToChain(grown[korvel::detail::HashToBucket(node->key, grownCount)],
                                    node);
    }
    delete[] m_buckets;
    m_buckets = grown;
    m_bucketCount = grownCount;
}

std::size_t CMapPtrToPtr::BucketOf(const void* key) const noexcept {
    return korvel::detail::HashToBucket(key, m_bucketCount);
}

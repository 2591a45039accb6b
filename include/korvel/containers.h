// Stand-ins for the class library's exceptions and collection classes that
// the library's interface takes as arguments.
//
// Exceptions are thrown as pointers, as host code expects:
//
//     try { points.Add(p); }
//     catch (CMemoryException* e) { ...; e->Delete(); }
//
// The arrays hold their elements in contiguous storage and have value
// semantics (copying an array copies its elements). Every index is checked:
// a negative index, or one at or after the size, raises CInvalidArgException.
// Running out of memory raises CMemoryException and leaves the container as
// it was before the failed call.
#pragma once

#include <korvel/export.h>
#include <korvel/win_types.h>

#include <cstddef>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// Exceptions

/// Base of the exceptions the stand-ins raise. Thrown and caught by pointer.
/// An auto-delete exception (the default, for objects created with new) is
/// destroyed by Delete(); one constructed with autoDelete == 0 (a static or
/// automatic object) is left alone by Delete().
class KORVEL_API CException {
public:
    explicit CException(BOOL autoDelete = 1);
    virtual ~CException();

    /// Releases the exception if it is auto-delete; otherwise does nothing.
    /// The exceptions raised by AfxThrowMemoryException and
    /// AfxThrowInvalidArgException are not auto-delete, so calling Delete()
    /// on them, or not calling it, is equally correct.
    void Delete();

private:
    BOOL m_autoDelete;
};

/// Raised when storage cannot be obtained.
class KORVEL_API CMemoryException : public CException {
public:
    explicit CMemoryException(BOOL autoDelete = 1);
    ~CMemoryException() override;
};

/// Raised for an argument out of its domain, e.g. a negative index or size.
class KORVEL_API CInvalidArgException : public CException {
public:
    explicit CInvalidArgException(BOOL autoDelete = 1);
    ~CInvalidArgException() override;
};

/// Throws a pointer to a permanent CMemoryException. Allocates nothing.
[[noreturn]] KORVEL_API void AfxThrowMemoryException();
/// Throws a pointer to a permanent CInvalidArgException. Allocates nothing.
[[noreturn]] KORVEL_API void AfxThrowInvalidArgException();

namespace korvel::detail {

/// Raises CInvalidArgException unless 0 <= index < size.
inline void CheckIndex(INT_PTR index, INT_PTR size) {
    if (index < 0 || index >= size) {
        AfxThrowInvalidArgException();
    }
}

/// Returns op(), raising CMemoryException in place of the standard library's
/// allocation failures (std::bad_alloc, std::length_error). Other exceptions
/// pass through unchanged.
template <class Op>
decltype(auto) TranslateAllocFailure(Op&& op) {
    try {
        return std::forward<Op>(op)();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    } catch (const std::length_error&) {
        AfxThrowMemoryException();
    }
}

} // namespace korvel::detail

// ---------------------------------------------------------------------------
// Arrays

/// Growable array of TYPE held by value; ARG_TYPE is how elements are passed
/// in. Element references and GetData() stay valid until the size changes.
/// Add has the strong guarantee: when it raises, the array is unchanged.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
    static_assert(!std::is_same<TYPE, bool>::value, "use an integer type for flags");

public:
    CArray() = default;
    /// Copies every element; raises CMemoryException when storage fails.
    CArray(const CArray& other)
        : m_data(korvel::detail::TranslateAllocFailure([&] { return other.m_data; })) {}
    CArray(CArray&& other) noexcept = default;
    /// Strong guarantee: on failure this array is unchanged.
    CArray& operator=(const CArray& other) {
        CArray copy(other);
        m_data.swap(copy.m_data);
        return *this;
    }
    CArray& operator=(CArray&& other) noexcept = default;
    ~CArray() = default;

    INT_PTR GetSize() const noexcept { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const noexcept { return GetSize(); }
    /// 1 when the array has no element, else 0.
    BOOL IsEmpty() const noexcept { return m_data.empty(); }
    /// GetSize() - 1; -1 when empty.
    INT_PTR GetUpperBound() const noexcept { return GetSize() - 1; }

    /// Makes the size newSize: keeps the first min(old, new) elements and
    /// value-initialises any new ones. newSize 0 also releases the storage.
    /// growBy is accepted for source compatibility and ignored (growth is
    /// geometric). Raises CInvalidArgException for a negative newSize and
    /// CMemoryException when storage fails; either way the array is
    /// unchanged.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
        static_cast<void>(growBy);
        if (newSize < 0) {
            AfxThrowInvalidArgException();
        }
        if (newSize == 0) {
            std::vector<TYPE>().swap(m_data);
            return;
        }
        korvel::detail::TranslateAllocFailure(
            [&] { m_data.resize(static_cast<std::size_t>(newSize)); });
    }
    /// Same as SetSize(0): empties the array and releases its storage.
    void RemoveAll() noexcept { std::vector<TYPE>().swap(m_data); }

    /// Appends a copy of newElement (which may be an element of this array)
    /// and returns its index, the old size. Raises CMemoryException when
    /// storage or the element's copy fails; the array is then unchanged.
    INT_PTR Add(ARG_TYPE newElement) {
        korvel::detail::TranslateAllocFailure([&] { m_data.push_back(newElement); });
        return GetSize() - 1;
    }

    /// Element access. Raise CInvalidArgException unless 0 <= index < GetSize().
    const TYPE& GetAt(INT_PTR index) const { return m_data[Checked(index)]; }
    TYPE& GetAt(INT_PTR index) { return m_data[Checked(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE newElement) { m_data[Checked(index)] = newElement; }
    const TYPE& ElementAt(INT_PTR index) const { return GetAt(index); }
    TYPE& ElementAt(INT_PTR index) { return GetAt(index); }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return GetAt(index); }

    /// The first element, or null when the array holds no storage (after
    /// construction, SetSize(0) or RemoveAll()).
    const TYPE* GetData() const noexcept { return m_data.capacity() ? m_data.data() : nullptr; }
    TYPE* GetData() noexcept { return m_data.capacity() ? m_data.data() : nullptr; }

private:
    std::size_t Checked(INT_PTR index) const {
        korvel::detail::CheckIndex(index, GetSize());
        return static_cast<std::size_t>(index);
    }

    std::vector<TYPE> m_data;
};

/// Array of untyped pointers. Copying copies the pointers, not the pointees.
class CPtrArray : public CArray<void*, void*> {};

/// Array of TYPE (a pointer to object type) over BASE, an array of void*
/// such as CPtrArray. Adds typed access; the untyped members of BASE remain
/// reachable through BASE::. Copying copies the pointers, not the pointees.
template <class BASE, class TYPE>
class CTypedPtrArray : public BASE {
    static_assert(std::is_pointer<TYPE>::value, "TYPE is a pointer type");

public:
    /// Reference to one stored pointer, returned by the non-const operator[]
    /// and ElementAt. The slots hold void*; a TYPE& bound to one would read
    /// a void* object through a pointer of another type, which is undefined
    /// behaviour, so this proxy converts on each read and write instead:
    /// `TYPE p = a[i];`, `a[i] = p;` and `a[i]->member` work as with a
    /// reference. Like a reference, it is valid until the array's size
    /// changes.
    class ElementRef {
    public:
        explicit ElementRef(void*& slot) noexcept : m_slot(slot) {}
        ElementRef(const ElementRef&) = default;

        operator TYPE() const noexcept { return static_cast<TYPE>(m_slot); }
        TYPE operator->() const noexcept { return static_cast<TYPE>(m_slot); }

        /// Stores p in the referenced slot.
        ElementRef& operator=(TYPE p) noexcept {
            m_slot = p;
            return *this;
        }
        /// Stores the pointer other refers to (assigns the value, as a
        /// reference would; does not rebind).
        ElementRef& operator=(const ElementRef& other) noexcept {
            m_slot = other.m_slot;
            return *this;
        }

    private:
        void*& m_slot;
    };

    /// Typed element access; same index checks and failures as BASE.
    TYPE GetAt(INT_PTR index) const { return static_cast<TYPE>(BASE::GetAt(index)); }
    void SetAt(INT_PTR index, TYPE ptr) { BASE::SetAt(index, ptr); }
    INT_PTR Add(TYPE newElement) { return BASE::Add(newElement); }
    TYPE ElementAt(INT_PTR index) const { return GetAt(index); }
    ElementRef ElementAt(INT_PTR index) { return ElementRef(BASE::ElementAt(index)); }
    TYPE operator[](INT_PTR index) const { return GetAt(index); }
    ElementRef operator[](INT_PTR index) { return ElementAt(index); }
};

// ---------------------------------------------------------------------------
// Map

namespace korvel::detail {
/// An entry of a CMapPtrToPtr; opaque outside the library.
struct PositionNode;
} // namespace korvel::detail

/// Opaque iteration position; null means "no more entries".
typedef korvel::detail::PositionNode* POSITION;

/// Map from pointers to pointers (any void*, including null, is a valid key).
/// Not copyable. Insertions raise CMemoryException when storage fails and
/// then leave the map unchanged.
///
/// Iteration visits every entry once, in insertion order:
///
///     for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
///         void* key; void* value;
///         map.GetNextAssoc(pos, key, value);
///     }
///
/// A position stays valid while entries are added, and while entries other
/// than the one it designates are removed; in particular the entry just
/// returned by GetNextAssoc may be removed. RemoveAll invalidates positions.
class KORVEL_API CMapPtrToPtr {
public:
    /// blockSize is accepted for source compatibility and ignored.
    explicit CMapPtrToPtr(INT_PTR blockSize = 10);
    CMapPtrToPtr(const CMapPtrToPtr&) = delete;
    CMapPtrToPtr& operator=(const CMapPtrToPtr&) = delete;
    ~CMapPtrToPtr();

    INT_PTR GetCount() const noexcept { return m_count; }
    INT_PTR GetSize() const noexcept { return m_count; }
    /// 1 when the map has no entry, else 0.
    BOOL IsEmpty() const noexcept { return m_count == 0; }

    /// When key is present, sets value to its value and returns 1; otherwise
    /// returns 0 and leaves value untouched.
    BOOL Lookup(void* key, void*& value) const;
    /// Maps key to newValue, replacing any previous value.
    void SetAt(void* key, void* newValue);
    /// The value of key, inserted as null when key is new. The reference is
    /// valid until key is removed.
    void*& operator[](void* key);
    /// Removes key; returns 1 when it was present, else 0.
    BOOL RemoveKey(void* key);
    /// Removes every entry and releases all storage.
    void RemoveAll() noexcept;

    /// Position of the first entry, or null when the map is empty.
    POSITION GetStartPosition() const noexcept { return m_first; }
    /// Reads the entry at pos into key and value and advances pos to the next
    /// entry (null after the last). Raises CInvalidArgException when pos is
    /// null.
    void GetNextAssoc(POSITION& pos, void*& key, void*& value) const;

private:
    korvel::detail::PositionNode* Find(void* key) const noexcept;
    korvel::detail::PositionNode* Insert(void* key);
    void ReserveFor(INT_PTR count);
    std::size_t BucketOf(const void* key) const noexcept;

    korvel::detail::PositionNode** m_buckets = nullptr;
    std::size_t m_bucketCount = 0;
    INT_PTR m_count = 0;
    korvel::detail::PositionNode* m_first = nullptr;
    korvel::detail::PositionNode* m_last = nullptr;
};

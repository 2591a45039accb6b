/*
 * Checks growable arrays of values and of pointers, and the exceptions they raise as pointers.
 * Fill helpers load an array with values computable from the index, and matching Expect helpers
 * recompute those values to show that a rejected or failed call left the contents as they were.
 * Copy failures are simulated with a static counter in the element type, which a scope guard sets
 * and then resets to unlimited, so arrays are filled before the guard is created. Pointer arrays
 * are tested through their typed wrapper and through the untyped base.
 */
#include <korvel/containers.h>

#include <gtest/gtest.h>

#include <limits>
#include <new>

namespace {

// A point held by value and passed by non-const reference, as the library's
// point arrays are.
struct Pt {
    double x;
    double y;
};
using PointArray = CArray<Pt, Pt&>;

void ExpectPoint(const Pt& actual, double x, double y) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
}

// Fills a with (0, 0), (1, 10), (2, 20), ...
void FillPoints(PointArray& a, int count) {
    for (int i = 0; i < count; ++i) {
        // The element is a named variable because Add takes Pt& here, and a non-const reference
        // cannot bind to a temporary.
        Pt p{double(i), 10.0 * i};
        a.Add(p);
    }
}

// A wrong size ends this helper before the loop reads elements that may not exist; the ASSERT
// returns from the helper only, so the calling test carries on.
void ExpectFilledPoints(const PointArray& a, int count) {
    ASSERT_EQ(a.GetSize(), count);
    for (int i = 0; i < count; ++i) {
        ExpectPoint(a[i], i, 10.0 * i);
    }
}

// An element whose copy constructor fails with std::bad_alloc once a budget
// of copies is spent, standing in for an allocation failure.
struct FragileCopy {
    // One counter is shared by all instances: a positive value is the number of copies still
    // allowed, and 0 makes the next copy throw. With 2, two copies succeed and the third throws.
    static inline int copiesLeft = -1; // negative: unlimited
    int value = 0;

    explicit FragileCopy(int v) : value(v) {}
    FragileCopy(const FragileCopy& other) : value(other.value) {
        if (copiesLeft == 0) {
            throw std::bad_alloc();
        }
        if (copiesLeft > 0) {
            --copiesLeft;
        }
    }
    // Assignment neither checks nor spends the budget; only copy construction does.
    FragileCopy& operator=(const FragileCopy&) = default;
};
using FragileArray = CArray<FragileCopy, const FragileCopy&>;

// Allows `copies` more copies of FragileCopy while in scope.
class CopyBudget {
public:
    // Budgets do not nest: the destructor restores "unlimited", not the value that was set before.
    explicit CopyBudget(int copies) { FragileCopy::copiesLeft = copies; }
    ~CopyBudget() { FragileCopy::copiesLeft = -1; }
    // A copied guard would reset the shared counter when it died, lifting the limit while the
    // first guard was still in scope.
    CopyBudget(const CopyBudget&) = delete;
    CopyBudget& operator=(const CopyBudget&) = delete;
};

void FillFragile(FragileArray& a, int count) {
    for (int i = 0; i < count; ++i) {
        a.Add(FragileCopy(i));
    }
}

void ExpectFilledFragile(const FragileArray& a, int count) {
    ASSERT_EQ(a.GetSize(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(a[i].value, i);
    }
}

// Probe exception that reports its destruction.
class ProbeException : public CException {
public:
    // The flag belongs to the caller and must outlive the exception, since the destructor writes
    // to it and the test reads it afterwards.
    ProbeException(BOOL autoDelete, bool& destroyed)
        : CException(autoDelete), m_destroyed(destroyed) {}
    ~ProbeException() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

// Catches through the base pointer and then uses dynamic_cast to check the dynamic type of the
// object. The function returns void because ASSERT_NE needs a plain return.
template <class Expected>
void ExpectRaisesPermanentInstance(void (*raise)()) {
    CException* caught = nullptr;
    try {
        raise();
    } catch (CException* e) {
        caught = e;
    }
    ASSERT_NE(caught, nullptr);
    EXPECT_NE(dynamic_cast<Expected*>(caught), nullptr);
    // Not auto-delete: deleting it (twice, even) must leave it alone.
    caught->Delete();
    caught->Delete();
}

} // namespace

// --------------------------------------------------------------------------
// Exceptions

TEST(ExceptionTest, Raise_ThrowsPermanentPointerOfItsType) {
    ExpectRaisesPermanentInstance<CMemoryException>(AfxThrowMemoryException);
    ExpectRaisesPermanentInstance<CInvalidArgException>(AfxThrowInvalidArgException);
    // Unlike the helper, which also accepts a pointer thrown as CException*, these checks need the
    // thrown pointer type itself to match a handler for the specific class.
    EXPECT_THROW(AfxThrowMemoryException(), CMemoryException*);
    EXPECT_THROW(AfxThrowInvalidArgException(), CInvalidArgException*);
}

TEST(ExceptionTest, Delete_ReleasesAutoDeleteOnly) {
    bool heapDestroyed = false;
    // Created with new because Delete destroys an auto-delete exception; the pointer must not be
    // used after that call.
    CException* heap = new ProbeException(1, heapDestroyed);
    heap->Delete();
    EXPECT_TRUE(heapDestroyed);

    bool localDestroyed = false;
    {
        // This object lives on the stack, so Delete has to leave it alone; its destructor runs
        // once, at the end of the block.
        ProbeException local(0, localDestroyed);
        local.Delete();
        EXPECT_FALSE(localDestroyed);
    }
    EXPECT_TRUE(localDestroyed);
}

// --------------------------------------------------------------------------
// CArray

TEST(CArrayTest, Add_ReturnsNewIndexAndHoldsCopies) {
    PointArray a;
    EXPECT_TRUE(a.IsEmpty());
    Pt p{1, 2};
    EXPECT_EQ(a.Add(p), 0);
    // Changing p after each Add shows that the array holds copies: the elements keep x = 1, 3 and
    // 5 although p.x ends as 7.
    p.x = 3;
    EXPECT_EQ(a.Add(p), 1);
    p.x = 5;
    EXPECT_EQ(a.Add(p), 2);
    p.x = 7;

    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a.GetUpperBound(), 2);
    EXPECT_FALSE(a.IsEmpty());
    ExpectPoint(a.GetAt(0), 1, 2);
    ExpectPoint(a[1], 3, 2);
    ExpectPoint(a.ElementAt(2), 5, 2);
    ExpectPoint(a.GetData()[2], 5, 2);
}

TEST(CArrayTest, Access_WritesThroughEveryAccessor) {
    PointArray a;
    FillPoints(a, 4);
    Pt p{-1, -2};
    a.SetAt(0, p);
    a[1].x = -3;
    a.ElementAt(2).y = -4;
    a.GetData()[3] = Pt{-5, -6};

    ExpectPoint(a[0], -1, -2);
    ExpectPoint(a[1], -3, 10);
    ExpectPoint(a[2], 2, -4);
    ExpectPoint(a[3], -5, -6);
}

TEST(CArrayTest, Access_IndexOutsideArray_RaisesInvalidArgAndChangesNothing) {
    PointArray a;
    FillPoints(a, 3);
    const PointArray& ca = a;
    Pt p{9, 9};
    // With three elements the valid indices are 0 to 2, so 3 is the first one past the end; the
    // extreme values would expose a bounds check that overflows or truncates the index.
    const INT_PTR badIndices[] = {-1, std::numeric_limits<INT_PTR>::min(), 3, 4,
                                  std::numeric_limits<INT_PTR>::max()};
    for (INT_PTR index : badIndices) {
        SCOPED_TRACE(index);
        EXPECT_THROW(a.GetAt(index), CInvalidArgException*);
        EXPECT_THROW(ca.GetAt(index), CInvalidArgException*);
        EXPECT_THROW(a.SetAt(index, p), CInvalidArgException*);
        EXPECT_THROW(a.ElementAt(index), CInvalidArgException*);
        EXPECT_THROW(ca.ElementAt(index), CInvalidArgException*);
        EXPECT_THROW(a[index], CInvalidArgException*);
        EXPECT_THROW(ca[index], CInvalidArgException*);
    }
    ExpectFilledPoints(a, 3);

    PointArray empty;
    EXPECT_THROW(empty[0], CInvalidArgException*);
}

TEST(CArrayTest, Add_ElementOfSameArray_CopiesItAcrossGrowth) {
    PointArray a;
    Pt p{1, 2};
    a.Add(p);
    for (int i = 0; i < 40; ++i) {
        a.Add(a[0]); // the storage a[0] lives in may move during the call
    }
    ASSERT_EQ(a.GetSize(), 41);
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        ExpectPoint(a[i], 1, 2);
    }
}

TEST(CArrayTest, SetSizeZeroOrRemoveAll_EmptiesAndReleasesStorage) {
    for (bool useRemoveAll : {false, true}) {
        SCOPED_TRACE(useRemoveAll ? "RemoveAll" : "SetSize(0)");
        PointArray a;
        FillPoints(a, 5);
        ASSERT_NE(a.GetData(), nullptr);

        if (useRemoveAll) {
            a.RemoveAll();
        } else {
            a.SetSize(0);
        }
        EXPECT_EQ(a.GetSize(), 0);
        EXPECT_TRUE(a.IsEmpty());
        EXPECT_EQ(a.GetData(), nullptr);

        Pt p{4, 4};
        // An array whose storage was released must still be usable, with numbering starting again
        // at 0.
        EXPECT_EQ(a.Add(p), 0);
        ExpectPoint(a[0], 4, 4);
    }
}

TEST(CArrayTest, SetSize_GrowAndShrink_KeepsPrefixAndZeroesNewElements) {
    PointArray a;
    FillPoints(a, 2);
    a.SetSize(5);
    ASSERT_EQ(a.GetSize(), 5);
    ExpectPoint(a[1], 1, 10);
    for (INT_PTR i = 2; i < 5; ++i) {
        ExpectPoint(a[i], 0, 0);
    }

    a.SetSize(1, 16);
    ASSERT_EQ(a.GetSize(), 1);
    ExpectPoint(a[0], 0, 0);
    EXPECT_THROW(a[1], CInvalidArgException*);
}

TEST(CArrayTest, SetSize_Negative_RaisesInvalidArgAndKeepsContents) {
    PointArray a;
    FillPoints(a, 3);
    EXPECT_THROW(a.SetSize(-1), CInvalidArgException*);
    EXPECT_THROW(a.SetSize(std::numeric_limits<INT_PTR>::min()), CInvalidArgException*);
    ExpectFilledPoints(a, 3);
}

TEST(CArrayTest, SetSize_BeyondAddressSpace_RaisesMemoryExceptionAndKeepsContents) {
    PointArray a;
    FillPoints(a, 3);
    // The count itself is a valid non-negative number, but multiplied by the size of a Pt it
    // exceeds what can be addressed, hence a memory exception and not an invalid argument.
    EXPECT_THROW(a.SetSize(std::numeric_limits<INT_PTR>::max()), CMemoryException*);
    ExpectFilledPoints(a, 3);
}

// Whatever the growth policy, some appends reallocate and some do not, and a
// copy may fail at any point of either: try every failure point at several
// sizes.
TEST(CArrayTest, Add_CopyFails_RaisesMemoryExceptionAndKeepsEarlierElements) {
    for (int count = 0; count <= 17; ++count) {
        bool appended = false;
        // Raises the budget until an append succeeds. The bound leaves room for copying each
        // existing element, the new one and one spare: for count 3, budgets 0 to 5 are tried, and
        // needing more than 5 copies fails the test.
        for (int budget = 0; !appended && budget <= count + 2; ++budget) {
            SCOPED_TRACE(testing::Message() << "count " << count << ", budget " << budget);
            FragileArray a;
            FillFragile(a, count);
            const FragileCopy extra(99);
            // Created after the array and extra so that their own copies are not counted, and
            // destroyed at the end of each pass so that the next fill is unlimited.
            CopyBudget limit(budget);
            try {
                EXPECT_EQ(a.Add(extra), count);
                appended = true;
            } catch (CMemoryException* e) {
                e->Delete();
            }
            ASSERT_EQ(a.GetSize(), count + (appended ? 1 : 0));
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(a[i].value, i);
            }
            if (appended) {
                EXPECT_EQ(a[count].value, 99);
            }
        }
        EXPECT_TRUE(appended) << "count " << count;
    }
}

TEST(CArrayTest, Copy_DuplicatesElementsIntoOwnStorage) {
    PointArray a;
    FillPoints(a, 3);

    PointArray constructed(a);
    PointArray assigned;
    // The target starts with more elements than the source, so the assignment must also drop the
    // surplus: 7 become 3.
    FillPoints(assigned, 7);
    assigned = a;
    for (PointArray* copy : {&constructed, &assigned}) {
        ExpectFilledPoints(*copy, 3);
        EXPECT_NE(copy->GetData(), a.GetData());
        (*copy)[0].x = 50;
        Pt p{6, 6};
        copy->Add(p);
    }
    ExpectFilledPoints(a, 3);
}

TEST(CArrayTest, Copy_ElementCopyFails_RaisesMemoryExceptionAndKeepsTarget) {
    FragileArray source;
    FillFragile(source, 3);
    FragileArray target;
    FillFragile(target, 1);
    {
        // One of the three copies succeeds and the second throws, so the assignment fails half
        // way; the target must still hold its single old element.
        CopyBudget limit(1);
        EXPECT_THROW(target = source, CMemoryException*);
    }
    ExpectFilledFragile(target, 1);
    {
        // Two copies succeed and the third throws inside the constructor, so no new array comes
        // into being.
        CopyBudget limit(2);
        EXPECT_THROW(static_cast<void>(FragileArray(source)), CMemoryException*);
    }
    ExpectFilledFragile(source, 3);
}

// --------------------------------------------------------------------------
// CPtrArray and CTypedPtrArray

namespace {

struct Node {
    int x;
};
using NodeArray = CTypedPtrArray<CPtrArray, Node*>;

// Receives the array by value, as the library's operations do.
void ChangeThroughCopy(NodeArray copy, Node* replacement) {
    copy[0]->x = 100; // reaches the caller's pointee
    copy[0] = replacement;
    copy.Add(replacement);
}

} // namespace

TEST(CPtrArrayTest, StoresPointersAndSetSizeZeroReleasesStorage) {
    int a = 0;
    int b = 0;
    CPtrArray ptrs;
    EXPECT_EQ(ptrs.Add(&a), 0);
    // A null pointer is an ordinary element: it takes index 1 and counts towards the size.
    EXPECT_EQ(ptrs.Add(nullptr), 1);
    EXPECT_EQ(ptrs.Add(&b), 2);
    EXPECT_EQ(ptrs.GetAt(0), &a);
    EXPECT_EQ(ptrs[1], nullptr);
    EXPECT_EQ(ptrs[2], &b);
    EXPECT_THROW(ptrs.GetAt(3), CInvalidArgException*);

    ptrs.SetSize(0);
    EXPECT_EQ(ptrs.GetSize(), 0);
    EXPECT_EQ(ptrs.GetData(), nullptr);
}

TEST(CTypedPtrArrayTest, Access_ReadsAndWritesTypedPointers) {
    Node n0{10};
    Node n1{11};
    Node n2{12};
    NodeArray a;
    EXPECT_EQ(a.Add(&n0), 0);
    EXPECT_EQ(a.Add(&n1), 1);
    EXPECT_EQ(a.GetSize(), 2);

    Node* first = a[0];
    EXPECT_EQ(first, &n0);
    EXPECT_EQ(a[1]->x, 11);
    EXPECT_EQ(a.GetAt(1), &n1);

    a[0] = &n2;
    EXPECT_EQ(a.GetAt(0), &n2);
    a.ElementAt(1) = &n2;
    a.SetAt(0, &n1);
    EXPECT_EQ(a.GetAt(1), &n2);
    EXPECT_EQ(a.GetAt(0), &n1);

    a[1] = a[0]; // assigns the pointer; the proxy does not rebind
    // If the line above had tied slot 1 to slot 0, this write would show in both; slot 1 must
    // still hold &n1.
    a[0] = &n0;
    EXPECT_EQ(a.GetAt(1), &n1);
    EXPECT_EQ(a.GetAt(0), &n0);

    const NodeArray& ca = a;
    EXPECT_EQ(ca[1], &n1);
    EXPECT_EQ(ca.ElementAt(0), &n0);
    // The qualified call bypasses the typed accessor and reads the same slot as an untyped
    // pointer.
    EXPECT_EQ(a.CPtrArray::GetAt(0), static_cast<void*>(&n0));
}

TEST(CTypedPtrArrayTest, Access_IndexOutsideArray_RaisesInvalidArg) {
    Node n{1};
    NodeArray a;
    a.Add(&n);
    const NodeArray& ca = a;
    for (INT_PTR index : {INT_PTR{-1}, INT_PTR{1}}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(a.GetAt(index), CInvalidArgException*);
        EXPECT_THROW(a.SetAt(index, &n), CInvalidArgException*);
        EXPECT_THROW(a.ElementAt(index), CInvalidArgException*);
        // The subscript alone must raise, before anything is read or assigned through its result.
        EXPECT_THROW(a[index], CInvalidArgException*);
        EXPECT_THROW(ca[index], CInvalidArgException*);
    }
}

TEST(CTypedPtrArrayTest, PassedByValue_CopiesPointersNotPointees) {
    Node n0{10};
    Node n1{11};
    NodeArray a;
    a.Add(&n0);

    // The callee's copy starts with the same pointer, so its write to x reaches n0, while
    // replacing slot 0 and appending change the copy only.
    ChangeThroughCopy(a, &n1);

    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a.GetAt(0), &n0);
    EXPECT_EQ(n0.x, 100);
    EXPECT_EQ(n1.x, 11);
}

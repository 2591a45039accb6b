/*
 * Exercises a pointer-to-pointer map through lookup, insertion, removal, iteration and clearing,
 * and pins its iteration order to insertion order. Most tests store known pairs, then read them
 * back with Lookup or walk the map with Entries and compare the whole list. The last test runs a
 * long random sequence on the map and on a vector of pairs side by side, so an error in one
 * operation shows up at the step that caused it.
 */
#include <korvel/containers.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

// Keys and values are addresses of distinct bytes, never dereferenced.
class CMapPtrToPtrTest : public testing::Test {
protected:
    // The index must lie in 0 to 4095, the extent of m_bytes. Different indices give different
    // addresses, so comparing pointers is enough to tell keys and values apart.
    void* P(int i) { return &m_bytes[i]; }

    // Every (key, value) pair in iteration order.
    static std::vector<std::pair<void*, void*>> Entries(const CMapPtrToPtr& map) {
        std::vector<std::pair<void*, void*>> entries;
        // GetNextAssoc takes the position by reference and moves it on, which is why the loop
        // header has no step; the position turns null after the last entry.
        for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
            void* key = nullptr;
            void* value = nullptr;
            map.GetNextAssoc(pos, key, value);
            entries.emplace_back(key, value);
        }
        return entries;
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // map.
    CMapPtrToPtr map;

private:
    char m_bytes[4096] = {};
};

} // namespace

TEST_F(CMapPtrToPtrTest, SetAt_ThenLookup_FindsLatestValue) {
    map.SetAt(P(1), P(10));
    map.SetAt(P(2), P(20));
    map.SetAt(P(1), P(11));
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_EQ(map.GetSize(), 2);
    EXPECT_FALSE(map.IsEmpty());

    void* value = nullptr;
    EXPECT_EQ(map.Lookup(P(1), value), 1);
    EXPECT_EQ(value, P(11));
    EXPECT_EQ(map.Lookup(P(2), value), 1);
    EXPECT_EQ(value, P(20));
}

TEST_F(CMapPtrToPtrTest, Lookup_MissingKey_ReturnsZeroAndLeavesValue) {
    // A non-null starting value, so that a failed Lookup that cleared its output would be noticed
    // at the end of the test.
    void* value = P(7);
    EXPECT_EQ(map.Lookup(P(1), value), 0); // empty map
    map.SetAt(P(2), P(20));
    EXPECT_EQ(map.Lookup(P(1), value), 0);
    EXPECT_EQ(map.Lookup(nullptr, value), 0);
    EXPECT_EQ(value, P(7));
}

TEST_F(CMapPtrToPtrTest, Subscript_NewKeyInsertsNull_ExistingKeyReturnsItsValue) {
    EXPECT_EQ(map[P(1)], nullptr);
    EXPECT_EQ(map.GetCount(), 1);
    map[P(1)] = P(10);
    map[nullptr] = P(30); // the null pointer is a key like any other
    EXPECT_EQ(map[P(1)], P(10));
    EXPECT_EQ(map.GetCount(), 2);

    void* value = nullptr;
    EXPECT_EQ(map.Lookup(nullptr, value), 1);
    EXPECT_EQ(value, P(30));
}

TEST_F(CMapPtrToPtrTest, RemoveKey_RemovesOnlyThatKey) {
    EXPECT_EQ(map.RemoveKey(P(1)), 0); // empty map
    for (int i = 0; i < 5; ++i) {
        map.SetAt(P(i), P(100 + i));
    }
    for (int removed : {2, 0, 4}) { // middle, first and last entry
        EXPECT_EQ(map.RemoveKey(P(removed)), 1);
        EXPECT_EQ(map.RemoveKey(P(removed)), 0);
    }
    EXPECT_EQ(map.RemoveKey(P(9)), 0);
    EXPECT_EQ(map.GetCount(), 2);

    void* value = nullptr;
    EXPECT_EQ(map.Lookup(P(2), value), 0);
    // Added after the removals, this key has to come last in the walk, behind the survivors 1 and
    // 3, even if the map reuses storage from a removed entry.
    map.SetAt(P(5), P(105));
    const std::vector<std::pair<void*, void*>> expected = {
        {P(1), P(101)}, {P(3), P(103)}, {P(5), P(105)}};
    EXPECT_EQ(Entries(map), expected);
}

TEST_F(CMapPtrToPtrTest, ManyKeys_AllFoundAndIteratedOnceInInsertionOrder) {
    std::vector<std::pair<void*, void*>> expected;
    for (int i = 0; i < 2000; ++i) {
        // 7919 is odd and so shares no factor with 4096, which keeps the first 4096 multiples
        // distinct modulo 4096. For example, i = 1 gives 3823 and i = 2 gives 3550, so insertion
        // order differs from address order.
        const int k = (i * 7919) % 4096; // scattered, distinct keys
        map.SetAt(P(k), P(i));
        expected.emplace_back(P(k), P(i));
    }
    ASSERT_EQ(map.GetCount(), 2000);
    for (const auto& [key, value] : expected) {
        void* found = nullptr;
        ASSERT_EQ(map.Lookup(key, found), 1);
        EXPECT_EQ(found, value);
    }
    EXPECT_EQ(Entries(map), expected);
}

TEST_F(CMapPtrToPtrTest, Iteration_RemovingEntryJustReturned_VisitsAllOthers) {
    for (int i = 0; i < 50; ++i) {
        map.SetAt(P(i), P(i + 1000));
    }
    int visited = 0;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr; ++visited) {
        void* key = nullptr;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        if (visited % 2 == 0) {
            // GetNextAssoc has already moved pos past this entry, so removing it must not disturb
            // the rest of the walk. The walk follows insertion order, so the removed keys are
            // P(0), P(2) up to P(48), 25 of the 50.
            EXPECT_EQ(map.RemoveKey(key), 1);
        }
    }
    EXPECT_EQ(visited, 50);
    EXPECT_EQ(map.GetCount(), 25);
    void* value = nullptr;
    EXPECT_EQ(map.Lookup(P(1), value), 1);
    EXPECT_EQ(map.Lookup(P(0), value), 0);
}

TEST_F(CMapPtrToPtrTest, RemoveAll_EmptiesAndMapStaysUsable) {
    for (int i = 0; i < 40; ++i) {
        map.SetAt(P(i), P(i));
    }
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    map.SetAt(P(3), P(4));
    const std::vector<std::pair<void*, void*>> expected = {{P(3), P(4)}};
    EXPECT_EQ(Entries(map), expected);
}

TEST_F(CMapPtrToPtrTest, GetNextAssoc_NullPosition_RaisesInvalidArg) {
    map.SetAt(P(1), P(2));
    POSITION pos = nullptr;
    // Distinct non-null values, so the checks after the throw can tell that neither output was
    // written.
    void* key = P(5);
    void* value = P(6);
    EXPECT_THROW(map.GetNextAssoc(pos, key, value), CInvalidArgException*);
    EXPECT_EQ(key, P(5));
    EXPECT_EQ(value, P(6));
}

namespace {

// A random mix of insertions, replacements, removals and clears, checked
// after every step against a plain model that keeps entries in insertion
// order: the hash chains, the insertion-order links and the growth of the
// bucket table must all agree with it.
TEST_F(CMapPtrToPtrTest, RandomOperations_MatchAnInsertionOrderedModel) {
    // A fixed seed makes a failing step repeatable.
    const unsigned seed = 20261222u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    std::vector<std::pair<void*, void*>> model;
    // Captures the model by reference, so each call searches its current contents; an absent key
    // gives end().
    auto find = [&](void* key) {
        return std::find_if(model.begin(), model.end(),
                            [key](const std::pair<void*, void*>& e) { return e.first == key; });
    };

    for (int step = 0; step < 20000; ++step) {
        // Only 300 possible keys, so replacements, successful removals and misses all come up
        // often.
        void* key = P(static_cast<int>(rng() % 300));
        void* value = P(static_cast<int>(rng() % 4096));
        const unsigned op = rng() % 100;
        // Clears both sides at steps 4999, 9999, 14999 and 19999. On other steps op picks SetAt
        // for 0 to 49, the subscript for 50 to 59 and RemoveKey for 60 to 99.
        if (step % 5000 == 4999) {
            map.RemoveAll();
            model.clear();
        } else if (op < 50) {
            map.SetAt(key, value);
            const auto it = find(key);
            if (it == model.end()) {
                model.emplace_back(key, value);
            } else {
                // Overwrites in place: replacing a value must not move the key to the end of the
                // order.
                it->second = value;
            }
        } else if (op < 60) {
            // The reference is used up before the next call on the map, so it need not outlive a
            // later insertion or removal.
            void*& slot = map[key];
            if (find(key) == model.end()) {
                ASSERT_EQ(slot, nullptr);
                model.emplace_back(key, nullptr);
            }
            slot = value;
            find(key)->second = value;
        } else {
            // Looked up before the removal, because the model still tells whether the key should
            // be there.
            const auto it = find(key);
            ASSERT_EQ(map.RemoveKey(key), it != model.end() ? 1 : 0);
            if (it != model.end()) {
                model.erase(it);
            }
        }

        ASSERT_EQ(map.GetCount(), static_cast<INT_PTR>(model.size())) << "step " << step;
        void* probe = P(4095);
        // Searched afresh, since the insertion or erasure above may have invalidated earlier
        // iterators into the model.
        const auto it = find(key);
        ASSERT_EQ(map.Lookup(key, probe), it != model.end() ? 1 : 0) << "step " << step;
        if (it != model.end()) {
            ASSERT_EQ(probe, it->second) << "step " << step;
        }
        // Walking the whole map is the costly check, so it runs on every 97th step, while the
        // count and the current key are checked on each one.
        if (step % 97 == 0) {
            ASSERT_EQ(Entries(map), model) << "step " << step;
        }
    }
    EXPECT_EQ(Entries(map), model);
}

} // namespace

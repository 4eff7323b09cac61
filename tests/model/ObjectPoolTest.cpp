// The pool behind the document's records: distinct, aligned places across blocks, a deleted
// record's place given to the next one, and deleting a whole list of records.
#include "model/ObjectPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

using namespace tickora;

TEST(ObjectPool, PlacesAreDistinctAlignedAndReused)
{
    struct alignas(16) Record {
        char bytes[40];
    };
    auto& pool = CFixedSizePool<sizeof(Record), alignof(Record)>::Instance();
    std::vector<void*> taken;
    std::set<void*> distinct;
    for (int i = 0; i < 3000; ++i) {  // more than one block
        void* p = pool.Allocate();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(Record), 0u);
        new (p) Record{};  // the whole place can be written
        taken.push_back(p);
        distinct.insert(p);
    }
    EXPECT_EQ(distinct.size(), taken.size());
    pool.Free(taken[17]);
    EXPECT_EQ(pool.Allocate(), taken[17]);
    for (void* p : taken)
        pool.Free(p);
    pool.Free(nullptr);
}

// Every record of the list is deleted, front to back as clear() would.
TEST(ObjectPool, DeleteAllRecordsDeletesEachOnceInOrder)
{
    static std::vector<int> s_deleted;
    struct Record {
        int n = 0;
        char padding[200] = {};  // more than one cache line
        ~Record() { s_deleted.push_back(n); }
    };
    for (int count : {0, 1, 5, 40}) {
        s_deleted.clear();
        std::vector<std::unique_ptr<Record>> list;
        std::vector<int> want;
        for (int i = 0; i < count; ++i) {
            list.push_back(std::make_unique<Record>());
            list.back()->n = i;
            want.push_back(i);
        }
        DeleteAllRecords(list);
        EXPECT_TRUE(list.empty()) << count;
        EXPECT_EQ(s_deleted, want) << count;
    }
}

// The pool behind the document's records: distinct, aligned places across blocks, and a
// deleted record's place given to the next one.
#include "model/ObjectPool.h"

#include <gtest/gtest.h>

#include <cstdint>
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

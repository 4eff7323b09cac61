// Storage for small records that a document holds by the ten thousand (transactions,
// tranches): blocks of many objects taken in one allocation, and a free list that hands a
// deleted object's place to the next one. A large portfolio is then read, and thrown away
// again, with a few hundred allocations instead of a hundred thousand.
//
// A class opts in with operator new and delete that call Allocate and Free. The storage is
// kept for reuse for the life of the process. Records belong to the document, which lives on
// one thread; the pool is not for objects made or deleted on several threads at once.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <thread>
#include <vector>

// Under AddressSanitizer every record comes from the heap, so a use after delete is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define TICKORA_POOLS_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TICKORA_POOLS_OFF 1
#endif
#endif

namespace tickora {

template <std::size_t kSize, std::size_t kAlign>
class CFixedSizePool {
public:
    // The one pool for objects of this size, made on first use and never destroyed, so an
    // object deleted during static destruction still finds it.
    static CFixedSizePool& Instance()
    {
        static CFixedSizePool* s_pPool = new CFixedSizePool;
        return *s_pPool;
    }

    void* Allocate()
    {
        CheckThread();
        if (m_free.empty())
            Grow();
        void* p = m_free.back();
        m_free.pop_back();
        // The places a run of allocations takes next are known: ask for them now, since
        // places freed long ago have left the cache (a document read from a file takes
        // thousands in a row).
        if (m_free.size() >= kPrefetchAhead)
            __builtin_prefetch(m_free[m_free.size() - kPrefetchAhead], 1);
        return p;
    }
    void Free(void* p)
    {
        if (!p)
            return;
        CheckThread();
        m_free.push_back(p);  // never grows here: Grow made room for every place
    }

private:
    struct Slot {
        alignas(kAlign) std::byte bytes[kSize];
    };
    static constexpr std::size_t kSlotsPerBlock = 1024;
    static constexpr std::size_t kPrefetchAhead = 8;

    void Grow()
    {
        auto block = std::make_unique_for_overwrite<Slot[]>(kSlotsPerBlock);
        m_free.reserve((m_blocks.size() + 1) * kSlotsPerBlock);
        m_blocks.reserve(m_blocks.size() + 1);
        // Handed out from the start of the block on.
        for (std::size_t i = kSlotsPerBlock; i-- > 0;)
            m_free.push_back(&block[i]);
        m_blocks.push_back(std::move(block));
    }
    void CheckThread()
    {
#ifndef NDEBUG
        if (m_owner == std::thread::id())
            m_owner = std::this_thread::get_id();
        assert(m_owner == std::this_thread::get_id() && "pooled records used on two threads");
#endif
    }

    // The free places, the one to hand out next last. Kept apart from the places themselves,
    // so freeing writes nothing into a record's memory and taking one reads nothing from it.
    std::vector<void*> m_free;
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
#ifndef NDEBUG
    std::thread::id m_owner;
#endif
};

// operator new and delete of a pooled class T.
template <class T>
struct PooledStorage {
    using Pool = CFixedSizePool<sizeof(T), alignof(T)>;
#ifdef TICKORA_POOLS_OFF
    static void* Allocate(std::size_t n)
    {
        return ::operator new(n);
    }
    static void Free(void* p, std::size_t)
    {
        ::operator delete(p);
    }
#else
    static void* Allocate(std::size_t n)
    {
        // A derived class of another size gets the ordinary heap.
        return n == sizeof(T) ? Pool::Instance().Allocate() : ::operator new(n);
    }
    static void Free(void* p, std::size_t n)
    {
        if (n == sizeof(T))
            Pool::Instance().Free(p);
        else
            ::operator delete(p);
    }
#endif
};

// Deletes every record of an owning list, front to back as clear() does, asking for the memory
// of the records a few places ahead first: a large document's records were last touched long
// ago, and deleting them one cache miss after another costs more than the rest of the work.
template <class T>
void DeleteAllRecords(std::vector<std::unique_ptr<T>>& list)
{
    constexpr std::size_t kAhead = 6;
    constexpr std::size_t kLine = 64;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i + kAhead < list.size()) {
            const auto* p = reinterpret_cast<const unsigned char*>(list[i + kAhead].get());
            for (std::size_t at = 0; at < sizeof(T); at += kLine)
                __builtin_prefetch(p + at);
        }
        list[i].reset();
    }
    list.clear();
}

}  // namespace tickora

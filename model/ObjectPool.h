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
        if (!m_pFree)
            Grow();
        Slot* s = m_pFree;
        m_pFree = s->pNext;
        return s;
    }
    void Free(void* p)
    {
        if (!p)
            return;
        CheckThread();
        Slot* s = static_cast<Slot*>(p);
        s->pNext = m_pFree;
        m_pFree = s;
    }

private:
    union Slot {
        Slot* pNext;
        alignas(kAlign) std::byte bytes[kSize];
    };
    static constexpr std::size_t kSlotsPerBlock = 1024;

    void Grow()
    {
        auto block = std::make_unique<Slot[]>(kSlotsPerBlock);
        for (std::size_t i = kSlotsPerBlock; i-- > 0;) {
            block[i].pNext = m_pFree;
            m_pFree = &block[i];
        }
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

    Slot* m_pFree = nullptr;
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

}  // namespace tickora

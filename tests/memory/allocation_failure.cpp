// SPDX-License-Identifier: GPL-3.0-or-later
#include "allocation_failure.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace vdx::memory {

namespace {

// Replaces the global operator new and delete so that a chosen allocation can be made to fail. The
// new forms all end in Allocate, which consults the countdown before it takes memory; the throwing
// forms turn its null into std::bad_alloc. The state is atomic because any thread may allocate,
// and it is armed only after the counters are set.
std::atomic<bool> armed{false};
std::atomic<bool> persistent{false};
std::atomic<bool> failed{false};
std::atomic<std::int64_t> countdown{0};
std::atomic<std::int64_t> made{0};

// The thread whose decrement reaches 0 has the chosen allocation. With number 3 the values are 2,
// 1, 0, so the third call fails; later calls go negative and fail only when persistent is set.
bool ThisAllocationFails() {
    // Disarmed allocations leave here uncounted. The acquire pairs with the release in
    // FailAllocation, so a thread that sees armed also sees the counters set before it.
    if (!armed.load(std::memory_order_acquire)) return false;
    made.fetch_add(1, std::memory_order_relaxed);
    const std::int64_t left = countdown.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0 || (left < 0 && persistent.load(std::memory_order_relaxed))) {
        failed.store(true, std::memory_order_relaxed);
        return true;
    }
    return false;
}

// Up to this alignment malloc is enough. Allocate and Release must split at the same value, or
// memory would go back to the wrong function.
constexpr std::size_t Plain = alignof(std::max_align_t);

void* Allocate(std::size_t size, std::size_t alignment) {
    if (ThisAllocationFails()) return nullptr;
    // malloc(0) may return null, which would look like a failure, while operator new must give a
    // real pointer.
    if (size == 0) size = 1;
    if (alignment <= Plain) return std::malloc(size);
#ifdef _WIN32
    return _aligned_malloc(size, alignment);  // Windows' C library has no aligned_alloc
#else
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes
    // at 64 become 128.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
#endif
}

// Frees what Allocate gave for that alignment.
void Release(void* memory, std::size_t alignment) noexcept {
#ifdef _WIN32
    // Memory from _aligned_malloc may only be freed by _aligned_free.
    if (alignment > Plain) {
        _aligned_free(memory);
        return;
    }
#endif
    (void)alignment;
    std::free(memory);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    void* memory = Allocate(size, alignment);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

}  // namespace

// number counts from 1. With 0 the first decrement gives -1, which mode Once never treats as a
// failure.
void FailAllocation(std::int64_t number, FailureMode mode) {
    made.store(0);
    failed.store(false);
    persistent.store(mode == FailureMode::FromThenOn);
    countdown.store(number);
    armed.store(true, std::memory_order_release);
}

ArmedAllocations StopFailingAllocations() {
    armed.store(false, std::memory_order_release);
    return {made.load(), failed.load()};
}

}  // namespace vdx::memory

using vdx::memory::Allocate;
using vdx::memory::AllocateOrThrow;
using vdx::memory::Plain;
using vdx::memory::Release;

void* operator new(std::size_t size) {
    return AllocateOrThrow(size, Plain);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size, Plain);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
// The nothrow forms hand the null on instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, Plain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, Plain);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}

// Forms without an alignment can call free directly, because their new counterparts pass Plain and
// so get malloc memory.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t alignment) noexcept {
    Release(memory, static_cast<std::size_t>(alignment));
}
void operator delete[](void* memory, std::align_val_t alignment) noexcept {
    Release(memory, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory, std::size_t, std::align_val_t alignment) noexcept {
    Release(memory, static_cast<std::size_t>(alignment));
}
void operator delete[](void* memory, std::size_t, std::align_val_t alignment) noexcept {
    Release(memory, static_cast<std::size_t>(alignment));
}
// The nothrow deletes run when a constructor throws inside a nothrow new expression.
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

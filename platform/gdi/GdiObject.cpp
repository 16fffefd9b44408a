/*
 * Keeps one atomic count per object kind, which the base constructor raises, the destructor lowers
 * and CountLiveObjects copies out.
 */
#include "platform/gdi/GdiObject.h"

#include <atomic>
#include <numeric>

namespace nomvex::gdi {

namespace {

std::array<std::atomic<long>, kObjectKindCount> g_live{};

// The enum value is the index, so kObjectKindCount must grow with ObjectKind.
std::atomic<long>& CounterOf(ObjectKind kind) {
    return g_live[static_cast<std::size_t>(kind)];
}

}  // namespace

GdiObject::GdiObject(ObjectKind kind, bool stock) : m_kind(kind), m_stock(stock) {
    if (!m_stock) {
        CounterOf(m_kind).fetch_add(1, std::memory_order_relaxed);
    }
}

GdiObject::~GdiObject() {
    // Must mirror the constructor's test, or destroyed stock objects would drive the count
    // negative.
    if (!m_stock) {
        CounterOf(m_kind).fetch_sub(1, std::memory_order_relaxed);
    }
}

long LiveObjects::Total() const {
    return std::accumulate(counts.begin(), counts.end(), 0L);
}

LiveObjects CountLiveObjects() {
    LiveObjects live;
    // Counters are read one by one, so changes on other threads meanwhile may show in some kinds
    // only.
    for (std::size_t i = 0; i < kObjectKindCount; ++i) {
        live.counts[i] = g_live[i].load(std::memory_order_relaxed);
    }
    return live;
}

}  // namespace nomvex::gdi

/*
 * A single atomic pointer holds the registered maker; exchange swaps it and returns the old one in
 * one step.
 */
#include "tools/FreshOwlHandOver.h"

#include <atomic>

namespace varnel {
namespace {

std::atomic<FreshOwlImportMaker> g_maker{nullptr};

}  // namespace

FreshOwlImportMaker SetFreshOwlImportMaker(FreshOwlImportMaker maker) { return g_maker.exchange(maker); }

FreshOwlImportMaker GetFreshOwlImportMaker() { return g_maker.load(); }

}  // namespace varnel

/*
 * Charges time-stamp counter ticks and spent work units to one of eight categories: each flush
 * adds what passed since the thread's previous flush to the current category. A Guard flushes
 * before it switches category and again before it restores the old one, so a nested Guard's span
 * counts for the inner category alone.
 */
#pragma once
#include <cstdint>
#include <cstdio>
#include <x86intrin.h>
#include "matching/Budget.h"
namespace provana::prof {
inline thread_local int cat = 0;
inline std::uint64_t ticks[8] = {}, units[8] = {};
inline thread_local std::uint64_t t0 = 0, u0 = 0;
struct Report { void print() const { Report* self = const_cast<Report*>(this); (void)self; } static void show() { std::fprintf(stderr, "peak term bytes %.1f MB\n", matching::budget_detail::peakBytes/1e6); const char* n[] = {"other","facts","match","extract","subst","lastlevel","apply","x"}; for (int i=0;i<8;++i) if (ticks[i]) std::fprintf(stderr, "%-10s %12.3f Gtick %12llu units %8.1f tick/unit\n", n[i], ticks[i]/1e9, (unsigned long long)units[i], units[i]? double(ticks[i])/units[i] : 0.0); } };
inline void flush() {
  std::uint64_t t = __rdtsc(); std::uint64_t u = matching::budget_detail::left;
  /* The thread's first flush only sets the starting point and charges nothing. */
  if (!t0) { t0 = t; u0 = u; return; }
  /* Units are the drop in the budget left; where it has risen instead, the span adds 0 rather than
     wrapping around. */
  ticks[cat] += t - t0; units[cat] += (u0 >= u ? u0 - u : 0); t0 = t; u0 = u; }
struct Guard { int saved; explicit Guard(int c) { flush(); saved = cat; cat = c; } ~Guard() { flush(); cat = saved; } };
}

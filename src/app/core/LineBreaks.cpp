#include "LineBreaks.h"

#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
// AVX2 code in a build for every x86-64 processor, chosen at run time: GCC and Clang compile a
// function for a target of its own.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define VRO_LINE_BREAKS_AVX2 1
#include <immintrin.h>
#endif

const char *FindLineBreakPortable(const char *p, const char *end)
{
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const unsigned found = unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
        if (found != 0)
            return p + std::countr_zero(found);
    }
#endif
    for (; p < end; ++p)
        if (*p == '\r' || *p == '\n')
            return p;
    return end;
}

#if defined(VRO_LINE_BREAKS_AVX2)

namespace {

__attribute__((target("avx2"))) const char *findLineBreakAvx2(const char *p, const char *end)
{
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    for (; end - p >= 32; p += 32) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const unsigned found = unsigned(_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_cmpeq_epi8(chunk, cr), _mm256_cmpeq_epi8(chunk, lf))));
        if (found != 0)
            return p + std::countr_zero(found);
    }
    return FindLineBreakPortable(p, end);
}

// Constructors may run before the compiler's own detection of the processor: it is asked for.
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);

} // namespace

LineBreakFinder LineBreakFinderAvx2() { return kHasAvx2 ? findLineBreakAvx2 : nullptr; }

const char *FindLineBreak(const char *p, const char *end)
{
    return kHasAvx2 ? findLineBreakAvx2(p, end) : FindLineBreakPortable(p, end);
}

#else

LineBreakFinder LineBreakFinderAvx2() { return nullptr; }

const char *FindLineBreak(const char *p, const char *end) { return FindLineBreakPortable(p, end); }

#endif

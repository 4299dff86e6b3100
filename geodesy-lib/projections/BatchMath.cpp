#include "geodesy-lib/projections/BatchMath.h"

#include <algorithm>
#include <cmath>

#if defined(TAMSORA_HAVE_LIBMVEC) && defined(__x86_64__) && defined(__GNUC__)
#define TAMSORA_BATCH_VECTOR 1
#include <immintrin.h>
#endif

namespace Zel::geo2::batch {

#ifdef TAMSORA_BATCH_VECTOR

// libmvec's entry points (x86-64 vector function ABI): "b" two lanes of SSE2, "d" four of AVX2.
extern "C" {
__m128d _ZGVbN2v_sin(__m128d);
__m128d _ZGVbN2v_cos(__m128d);
__m128d _ZGVbN2v_atan(__m128d);
__m128d _ZGVbN2vv_atan2(__m128d, __m128d);
__m128d _ZGVbN2v_log(__m128d);
__m128d _ZGVbN2v_expm1(__m128d);
__m128d _ZGVbN2v_asinh(__m128d);
__m256d _ZGVdN4v_sin(__m256d);
__m256d _ZGVdN4v_cos(__m256d);
__m256d _ZGVdN4v_atan(__m256d);
__m256d _ZGVdN4vv_atan2(__m256d, __m256d);
__m256d _ZGVdN4v_log(__m256d);
__m256d _ZGVdN4v_expm1(__m256d);
__m256d _ZGVdN4v_asinh(__m256d);
}

namespace {

bool has_avx2()
{
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return avx2;
}

// Every value goes through the same kernel, the last few padded to a full vector, so that a
// value's result never depends on its place in the array or on the array's length.
template <__m256d (*Wide)(__m256d)>
__attribute__((target("avx2,fma"))) void apply_avx2(const double* x, double* y, std::size_t n) noexcept
{
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(y + i, Wide(_mm256_loadu_pd(x + i)));
    if (i < n) {
        alignas(32) double t[4];
        for (std::size_t j = 0; j < 4; ++j)
            t[j] = x[i + std::min(j, n - 1 - i)];
        _mm256_store_pd(t, Wide(_mm256_load_pd(t)));
        for (std::size_t j = 0; i + j < n; ++j)
            y[i + j] = t[j];
    }
}

template <__m256d (*Wide)(__m256d, __m256d)>
__attribute__((target("avx2,fma"))) void apply_avx2(const double* a, const double* b, double* y, std::size_t n) noexcept
{
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(y + i, Wide(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i)));
    if (i < n) {
        alignas(32) double s[4], t[4];
        for (std::size_t j = 0; j < 4; ++j) {
            s[j] = a[i + std::min(j, n - 1 - i)];
            t[j] = b[i + std::min(j, n - 1 - i)];
        }
        _mm256_store_pd(t, Wide(_mm256_load_pd(s), _mm256_load_pd(t)));
        for (std::size_t j = 0; i + j < n; ++j)
            y[i + j] = t[j];
    }
}

template <__m128d (*Narrow)(__m128d)>
void apply_sse2(const double* x, double* y, std::size_t n) noexcept
{
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2)
        _mm_storeu_pd(y + i, Narrow(_mm_loadu_pd(x + i)));
    if (i < n)
        y[i] = _mm_cvtsd_f64(Narrow(_mm_set1_pd(x[i])));
}

template <__m128d (*Narrow)(__m128d, __m128d)>
void apply_sse2(const double* a, const double* b, double* y, std::size_t n) noexcept
{
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2)
        _mm_storeu_pd(y + i, Narrow(_mm_loadu_pd(a + i), _mm_loadu_pd(b + i)));
    if (i < n)
        y[i] = _mm_cvtsd_f64(Narrow(_mm_set1_pd(a[i]), _mm_set1_pd(b[i])));
}

template <__m256d (*Wide)(__m256d), __m128d (*Narrow)(__m128d)>
void apply(const double* x, double* y, std::size_t n) noexcept
{
    if (has_avx2())
        apply_avx2<Wide>(x, y, n);
    else
        apply_sse2<Narrow>(x, y, n);
}

template <__m256d (*Wide)(__m256d, __m256d), __m128d (*Narrow)(__m128d, __m128d)>
void apply(const double* a, const double* b, double* y, std::size_t n) noexcept
{
    if (has_avx2())
        apply_avx2<Wide>(a, b, y, n);
    else
        apply_sse2<Narrow>(a, b, y, n);
}

}  // namespace

void sin(const double* x, double* y, std::size_t n) noexcept { apply<_ZGVdN4v_sin, _ZGVbN2v_sin>(x, y, n); }

void cos(const double* x, double* y, std::size_t n) noexcept { apply<_ZGVdN4v_cos, _ZGVbN2v_cos>(x, y, n); }

void atan(const double* x, double* y, std::size_t n) noexcept { apply<_ZGVdN4v_atan, _ZGVbN2v_atan>(x, y, n); }

void atan2(const double* y, const double* x, double* z, std::size_t n) noexcept
{
    apply<_ZGVdN4vv_atan2, _ZGVbN2vv_atan2>(y, x, z, n);
}

void log(const double* x, double* y, std::size_t n) noexcept { apply<_ZGVdN4v_log, _ZGVbN2v_log>(x, y, n); }

void expm1(const double* x, double* y, std::size_t n) noexcept { apply<_ZGVdN4v_expm1, _ZGVbN2v_expm1>(x, y, n); }

void asinh(const double* x, double* y, std::size_t n) noexcept { apply<_ZGVdN4v_asinh, _ZGVbN2v_asinh>(x, y, n); }

#else

void sin(const double* x, double* y, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        y[i] = std::sin(x[i]);
}

void cos(const double* x, double* y, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        y[i] = std::cos(x[i]);
}

void atan(const double* x, double* y, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        y[i] = std::atan(x[i]);
}

void atan2(const double* y, const double* x, double* z, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        z[i] = std::atan2(y[i], x[i]);
}

void log(const double* x, double* y, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        y[i] = std::log(x[i]);
}

void expm1(const double* x, double* y, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        y[i] = std::expm1(x[i]);
}

void asinh(const double* x, double* y, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        y[i] = std::asinh(x[i]);
}

#endif

}  // namespace Zel::geo2::batch

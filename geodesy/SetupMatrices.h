#pragma once
// Small square-matrix helpers of the set-up computations. Matrices of order n
// are stored row by row as n*n doubles.
#include <cstddef>

// result = L * given (given null: L), L the order-n identity whose top-left 3x3
// block turns earth-centred vectors into north, east and up (rows in that
// order) at the latitude and longitude (radians). `result` may be `given`.
void MakeLocalLevelRotation(double* result, std::size_t n, double latitude, double longitude,
                            const double* given = nullptr);
// result = R * given (given null: R), R the order-n identity with the plane
// rotation of axes `first` and `second` (0-based) by `angle` (degrees unless
// `radians`): R[f][f] = R[s][s] = cos, R[f][s] = sin, R[s][f] = -sin.
void MakeAxisRotation(double* result, std::size_t n, double angle, bool radians, std::size_t first, std::size_t second,
                      const double* given = nullptr);
// out = a * b; `out` may be `a` or `b`.
void MultiplyMatrices(const double* a, const double* b, double* out, std::size_t n);
double DotProduct(const double* a, const double* b, std::size_t n);
void ScaleArray(double* values, std::size_t n, double factor);

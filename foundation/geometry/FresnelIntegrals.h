#pragma once
// Fresnel integrals c = integral from 0 to x of cos(pi t^2 / 2) dt and
// s = integral from 0 to x of sin(pi t^2 / 2) dt, to double precision. Both are odd in x.
void FresnelIntegrals(double x, double* c, double* s);

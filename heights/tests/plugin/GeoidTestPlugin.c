/* A geoid plug-in for the tests: N = 10 + first / 10 + second / 100 over 40..50, 0..20. */
double TestGeoidHeight(double first, double second, double zero)
{
    (void)zero;
    if (first < 40.0 || first > 50.0 || second < 0.0 || second > 20.0)
        return -999.0;
    return 10.0 + first / 10.0 + second / 100.0;
}

void TestGeoidLimits(double* min1, double* max1, double* step1, double* min2, double* max2, double* step2)
{
    *min1 = 40.0;
    *max1 = 50.0;
    *step1 = 2.5;
    *min2 = 0.0;
    *max2 = 20.0;
    *step2 = 5.0;
}

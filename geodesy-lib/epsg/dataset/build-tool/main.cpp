// Builds the EPSG dataset file from the table script and the data script.
// Usage: build_epsg_dataset <dataset file> <table script> <data script>

#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <dataset file> <table script> <data script>\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    Zel::geo2::epsg_dataset_reader builder(argv[1]);
    if (!builder.rebuild_dataset(argv[2], argv[3])) {
        std::fprintf(stderr, "EPSG dataset not built: %s\n", builder.last_error().c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("EPSG dataset built in %.2f s: %s\n", seconds, argv[1]);
    return 0;
}

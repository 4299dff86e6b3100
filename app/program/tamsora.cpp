#include "tamsora/Version.h"

#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    std::printf("%s %s\n", TAMSORA_PRODUCT_NAME, TAMSORA_VERSION_STRING);
    return 0;
}

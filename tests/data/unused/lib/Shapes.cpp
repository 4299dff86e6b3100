#include "lib/Shapes.h"

// Unused(3) in a comment is no call, nor is "Unused" in a string.
namespace {
const char* kText = "Unused";
}

Square::Square() : m_side(Side()) {}
Square::Square(double side) : m_side{side} {}
double Square::Area() const { return Scaled(1.0) * m_side; }
double Square::Scaled(double factor) const { return factor * m_side; }
std::string Square::Label() const { return kText; }
void Square::Slot() {}
void Square::Paint() {}

double TotalArea(const Base& a, const Base& b)
{
    auto slot = &Square::Slot;
    (void)slot;
    return a.Area() + b.Area() + Stale() + Square().Label().size();
}

double Unused(int count) { return count; }
double Listed() { return 0; }
double OnlyTested() { return 0; }

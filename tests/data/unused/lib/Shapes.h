#pragma once
#include <string>

#define SHAPE_GETTER(Name)                                                                                             \
    double Get##Name() const { return 0; }

class Base {
public:
    virtual ~Base() = default;
    virtual double Area() const = 0;
    virtual void Forgotten() = 0;
};

class Square : public Base {
public:
    Square();
    explicit Square(double side);
    double Area() const override;
    void Forgotten() override {}
    void Paint() override;
    Square& operator=(const Square&) = default;
    double Side() const { return m_side; }
    double Unread() const { return m_side; }
    [[nodiscard]] double Scaled(double factor) const;
    std::string Label() const;
    void Slot();
    SHAPE_GETTER(Perimeter)

private:
    double m_side = 1.0;
};

double TotalArea(const Base& a, const Base& b);
double Unused(int count);
double Listed();
double Stale();
double OnlyTested();

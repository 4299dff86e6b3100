#pragma once
// A prime meridian offset: the longitude of a datum's prime meridian from
// Greenwich, applied to longitudes and to earth-centred coordinates.
#include <cstdint>
#include <string>

class CMeridianOffset {
public:
    CMeridianOffset() = default;
    CMeridianOffset(std::string name, double degrees);
    std::int32_t Method() const { return m_method; }
    const std::string& Name() const { return m_name; }
    double Angle() const { return m_angle; }
    void Forward(double& longitude) const { longitude += m_angle; }
    void Reverse(double& longitude) const { longitude -= m_angle; }
    void Rotate(double& x, double& y) const;
    void RotateBack(double& x, double& y) const;

private:
    std::int32_t m_method = -1;
    std::string m_name = "Greenwich";
    double m_angle = 0.0, m_cos = 1.0, m_sin = 0.0;
};

#pragma once
// Geoid plug-ins: shared objects of our own, loaded with dlopen from one trusted folder
// under the install prefix. A catalogue names a plug-in by file name ("model.dll" or
// "model.so"); it is looked up as "model.so" or "libmodel.so" in that folder only. Names
// with another folder, or with characters outside letters, digits, '_', '-' and '.', are
// refused, as are files that others than the owner may write.
//
// Entry points (C linkage):
//   double height(double first, double second, double zero);   -999 for no value
//   void limits(double* min1, double* max1, double* step1, double* min2, double* max2, double* step2);
#include <array>
#include <memory>
#include <string>

// The trusted folder (set at build time; tests may point it at the build tree).
std::string GeoidPluginFolder();
void SetGeoidPluginFolder(std::string folder);

// The full path of the plug-in a catalogue name refers to; empty when refused or missing,
// with the reason in `message` when given.
std::string GeoidPluginPath(const std::string& name, std::string* message = nullptr);

class GeoidPlugin {
public:
    using HeightFunction = double (*)(double, double, double);
    using LimitsFunction = void (*)(double*, double*, double*, double*, double*, double*);

    // Loads the plug-in and, with a non-empty name, looks up its height function; null
    // (and the reason in `message`) when either fails.
    static std::unique_ptr<GeoidPlugin> Open(const std::string& name, const std::string& heightFunction,
                                             std::string* message);
    ~GeoidPlugin();
    GeoidPlugin(const GeoidPlugin&) = delete;
    GeoidPlugin& operator=(const GeoidPlugin&) = delete;

    bool HasHeightFunction() const { return m_height != nullptr; }
    // The height function at (first, second, 0.0); -999 without one.
    double Height(double first, double second) const;
    // Calls the limits function of that name with the six values; false when it is missing.
    bool Limits(const std::string& function, std::array<double, 6>& limits) const;
    const std::string& Path() const { return m_path; }

private:
    GeoidPlugin() = default;
    void* m_handle = nullptr;
    HeightFunction m_height = nullptr;
    std::string m_path;
};

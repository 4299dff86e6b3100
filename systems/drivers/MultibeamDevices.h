#pragma once
// Multibeam sonar manufacturer and model names, and the transducer set-ups a
// Kongsberg model allows.
#include <cstdint>
#include <string>

// "??" for a code not listed.
std::string MultibeamManufacturerName(std::int32_t code);
std::string MultibeamModelName(std::int32_t code);

// True for manufacturer 2 with one of the listed Kongsberg models; then
// `referencePosition` tells whether the model uses a transducer reference
// position. On false it is cleared.
bool GetKongsbergModelOptions(std::int32_t manufacturer, std::int32_t model, bool& referencePosition);

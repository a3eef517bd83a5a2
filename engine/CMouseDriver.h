#pragma once
// The optional mouse-speed driver: slows the pointer while a pet is held, stroked or
// tugged. Without the device every call does nothing.

#include "engine/XStruct.h"

#include <cstdint>

class CMouseDriver {
public:
    static constexpr uint32_t kFullSpeed = 0xFFFF;
    static constexpr const char* kDriverName = "KiboMouse";

    CMouseDriver() { Init(); }
    ~CMouseDriver() { Close(); }
    CMouseDriver(const CMouseDriver&) = delete;
    CMouseDriver& operator=(const CMouseDriver&) = delete;

    void Init();
    // True exactly when the device opened.
    vlbool Open(const char* name = nullptr);
    // Sends full speed x factor for factors up to 1.0; returns whether the last call failed.
    vlbool SetSpeedFactor(const float* factor);
    void Activate();
    void Deactivate();
    void Close();

    vlbool IsOpen() const { return itsOpen; }
    vlbool LastCallFailed() const { return itsLastCallFailed; }
    // The factor last asked for (1.0 at first), with or without the device, so that the
    // pets slow the pointer once and give it back once.
    float GetSpeedFactor() const { return itsFactor; }

private:
    bool itsOpen = false;
    vlbool itsLastCallFailed = false;
    uint32_t itsQueryAnswer = 0;
    uint32_t itsFullSpeed = kFullSpeed;
    float itsFactor = 1.0f;
};

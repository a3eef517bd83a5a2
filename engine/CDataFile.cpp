/*
 * Keeps named settings in the platform's store under two keys: the root key, and the full key made
 * from root and instance. The instance and root operations are thin calls to the same three
 * helpers, Store, Load and Remove, which drop a request with a missing name or an empty key. The
 * typed getters and setters pass through the raw instance calls as 4-byte values. Whichever key
 * changes, the full key has to be rebuilt before the next instance call.
 */
#include "engine/CDataFile.h"

#include "engine/XVersion.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace {

// Looks at no more than kMaxKeyLength characters, which cuts a longer key; null becomes an empty
// key.
std::string KeyText(const char* key) {
    if (!key)
        return {};
    return std::string(key, strnlen(key, CDataFile::kMaxKeyLength));
}

void CopyOut(const std::string& key, char* out) {
    if (out)
        std::memcpy(out, key.c_str(), key.size() + 1);
}

// A size of 0 is let through and stores an empty value; a negative one would turn into a huge
// size_t and is refused.
void Store(const std::string& key, const char* name, const void* data, int size, int type) {
    if (!name || !data || size < 0 || key.empty())
        return;
    platform::WriteSetting(
        key, name, std::span(static_cast<const std::uint8_t*>(data), static_cast<size_t>(size)),
        type);
}

void Load(const std::string& key, const char* name, void* out, int size) {
    if (!name || !out || size <= 0 || key.empty())
        return;
    // Copies the smaller of the two sizes. A stored value of 2 bytes read into a 4-byte buffer
    // replaces the first 2 and leaves the caller's default in the rest.
    if (auto value = platform::ReadSetting(key, name))
        std::memcpy(out, value->bytes.data(),
                    std::min(value->bytes.size(), static_cast<size_t>(size)));
}

void Remove(const std::string& key, const char* name) {
    if (name && !key.empty())
        platform::DeleteSetting(key, name);
}

} // namespace

// Only the keys are set here: the store is read on first use, never during static
// initialisation.
CDataFile g_DataFile("Software\\Velmora\\Kibo II", kInterfaceVersion);

CDataFile::CDataFile(const char* rootKey, const char* instanceKey) {
    SetKeys(rootKey, instanceKey);
}

CDataFile::CDataFile(const char* rootKey, int version) {
    // The temporary version text lives until the call returns, and SetKeys copies it into a string
    // of its own.
    SetKeys(rootKey, MakeVersionString(version & 0x0FFFFFFF).c_str());
}

void CDataFile::SetKeys(const char* root, const char* instance) {
    itsRootKey = KeyText(root);
    itsInstKey = KeyText(instance);
    SetFullKey();
}

void CDataFile::SetRootKey(const char* root) {
    itsRootKey = KeyText(root);
    SetFullKey();
}

void CDataFile::SetInstKey(const char* instance) {
    itsInstKey = KeyText(instance);
    SetFullKey();
}

void CDataFile::SetFullKey() {
    itsFullKey = itsRootKey + "\\" + itsInstKey;
    // Two keys of 4095 characters join to 8191, so the sum is cut again. The min keeps resize from
    // lengthening a shorter key with zero characters.
    itsFullKey.resize(std::min<size_t>(itsFullKey.size(), kMaxKeyLength));
}

void CDataFile::GetKeys(char* root, char* instance) {
    GetRootKey(root);
    GetInstKey(instance);
}

void CDataFile::GetRootKey(char* root) {
    CopyOut(itsRootKey, root);
}

void CDataFile::GetInstKey(char* instance) {
    CopyOut(itsInstKey, instance);
}

// Storing "Kibo Root Path" registered the program with the Windows shell's application
// paths; Linux has no counterpart, so it is stored like any other value.
void CDataFile::SetInstData(const char* name, const void* data, int size, int type) {
    Store(itsFullKey, name, data, size, type);
}

void CDataFile::GetInstData(const char* name, void* out, int size, int type, vlbool readOnly) {
    Load(itsFullKey, name, out, size);
}

// Tells a missing value (-1) from one stored empty (0), which GetInstData can't, since both leave
// the buffer unchanged.
int CDataFile::GetInstDataSize(const char* name) {
    if (!name || itsFullKey.empty())
        return -1;
    auto value = platform::ReadSetting(itsFullKey, name);
    return value ? static_cast<int>(value->bytes.size()) : -1;
}

void CDataFile::DelInstData(const char* name) {
    Remove(itsFullKey, name);
}

vlbool CDataFile::GetInstVLBool(const char* name, vlbool defaultValue, vlbool readOnly) {
    // Starts as the default, which survives when nothing is stored. Any stored number other than 0
    // reads as true.
    std::int32_t value = defaultValue ? 1 : 0;
    GetInstData(name, &value, 4, kTypeBinary, readOnly);
    return value != 0;
}

int CDataFile::GetInstVLInt(const char* name, int defaultValue, vlbool readOnly) {
    // The default is loaded first because GetInstData reports no failure and simply leaves value
    // alone.
    std::int32_t value = defaultValue;
    GetInstData(name, &value, 4, kTypeBinary, readOnly);
    return value;
}

void CDataFile::SetInstVLBool(const char* name, vlbool value) {
    // Widened to 32 bits so that the 4 bytes written are those GetInstVLBool reads back.
    std::int32_t stored = value ? 1 : 0;
    SetInstData(name, &stored, 4, kTypeBinary);
}

void CDataFile::SetInstVLInt(const char* name, int value) {
    std::int32_t stored = value;
    SetInstData(name, &stored, 4, kTypeBinary);
}

// Uses the root key without the instance part, so these values are shared by the instances below
// it.
void CDataFile::SetRootData(const char* name, const void* data, int size, int type) {
    Store(itsRootKey, name, data, size, type);
}

void CDataFile::GetRootData(const char* name, void* out, int size, int type) {
    Load(itsRootKey, name, out, size);
}

void CDataFile::DelRootData(const char* name) {
    Remove(itsRootKey, name);
}

void CDataFile::ZapKeys() {
    // With an empty root key nothing is deleted, so the store is not asked to delete a key without
    // a name.
    if (!itsRootKey.empty())
        platform::DeleteSettingsKey(itsRootKey);
}

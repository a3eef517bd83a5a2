#pragma once
// The program's settings: named values of raw bytes with a type code, kept in the
// settings store below a root key for the product and an instance key for the interface
// version, so that settings of different versions never mix. Nothing here reports an
// error: a value that can't be read leaves the caller's buffer (its default) as it was.

#include "engine/XStruct.h"

#include <string>

class CDataFile {
public:
    // The store's type codes that the program uses.
    static constexpr int kTypeText = 1;
    static constexpr int kTypeBinary = 3;
    // Keys are cut to this many characters.
    static constexpr int kMaxKeyLength = 4095;

    CDataFile(const char* rootKey, const char* instanceKey);
    // The instance key is the version text of version without its stage bits.
    CDataFile(const char* rootKey, int version);

    // The instance operations do nothing while the full key is empty.
    void SetInstData(const char* name, const void* data, int size, int type);
    // Copies at most size bytes of the stored value over out; the type is not checked.
    // readOnly chose the registry's access mode; reading never changes the store here.
    void GetInstData(const char* name, void* out, int size, int type, vlbool readOnly);
    // The size in bytes of a stored value, or -1 when there is none.
    int GetInstDataSize(const char* name);
    void DelInstData(const char* name);
    vlbool GetInstVLBool(const char* name, vlbool defaultValue, vlbool readOnly);
    int GetInstVLInt(const char* name, int defaultValue, vlbool readOnly);
    // Stored as 4-byte binary values.
    void SetInstVLBool(const char* name, vlbool value);
    void SetInstVLInt(const char* name, int value);

    // The same on the root key.
    void SetRootData(const char* name, const void* data, int size, int type);
    void GetRootData(const char* name, void* out, int size, int type);
    void DelRootData(const char* name);

    // Deletes the root key with every value and key below it.
    void ZapKeys();

protected:
    void SetKeys(const char* root, const char* instance);
    void SetRootKey(const char* root);
    void SetInstKey(const char* instance);
    // Full key = root key + "\" + instance key.
    void SetFullKey();
    // Copy the keys out, each with its terminator (at most kMaxKeyLength + 1 bytes).
    void GetKeys(char* root, char* instance);
    void GetRootKey(char* root);
    void GetInstKey(char* instance);

private:
    std::string itsRootKey;
    std::string itsInstKey;
    std::string itsFullKey;
};

// Root key "Software\Velmora\Kibo II", instance key the interface version ("1.00.01").
extern CDataFile g_DataFile;

/*
 * Manages raw memory with operator new and operator delete, running no element constructors or
 * destructors, which is why the two heap templates demand trivially copyable types. Copying either
 * one duplicates its buffer. CopyFrom overwrites the data pointer without releasing it, so
 * assignment calls Free first. Pointers and references into a vlvector last only until it
 * reallocates or is freed. Indexing is unchecked in all three templates.
 */
#pragma once
// The array templates of the engine: a growable vector of plain records that grows by a
// fixed step, a fixed inline array, and an array sized once at run time. Elements are
// plain records copied bytewise; buffers come zero-filled from the program's allocator.

#include <cstring>
#include <type_traits>

// Elements in use are the first itsCount of itsCapacity slots. The spare slots are initialised
// too, so growing and copying can move the whole buffer.
template <class T>
class vlvector {
    static_assert(std::is_trivially_copyable_v<T>, "vlvector holds plain records");

public:
    static constexpr int kDefaultGrowStep = 20;

    vlvector() = default;
    vlvector(const vlvector& other) { CopyFrom(other); }
    vlvector& operator=(const vlvector& other) {
        // Without this test, self-assignment would free the buffer it is about to copy.
        if (this != &other) {
            Free();
            CopyFrom(other);
        }
        return *this;
    }
    ~vlvector() { Free(); }

    // Count becomes n; the buffer grows to n + the grow step when it is too small and
    // never shrinks.
    void SetSize(int n) {
        if (itsCapacity < n) {
            // With the default step of 20, the first Append to an empty vector gives a capacity of
            // 21, and the 22nd gives 42.
            int capacity = n + itsGrowStep;
            T* data = static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(capacity)));
            // Gives the added slots a defined value; the old contents are then copied over the
            // start.
            std::memset(static_cast<void*>(data), 0, sizeof(T) * static_cast<size_t>(capacity));
            if (itsData)
                std::memcpy(static_cast<void*>(data), itsData,
                            sizeof(T) * static_cast<size_t>(itsCapacity));
            ::operator delete(itsData);
            itsData = data;
            itsCapacity = capacity;
        }
        // Shrinking changes only the count, so growing again within the capacity brings back the
        // old values, not zeros.
        itsCount = n;
    }

    T& Append(const T& value) {
        SetSize(itsCount + 1);
        itsData[itsCount - 1] = value;
        return itsData[itsCount - 1];
    }

    int GetSize() const { return itsCount; }
    int GetCapacity() const { return itsCapacity; }
    int GetGrowStep() const { return itsGrowStep; }
    // Takes effect at the next reallocation. One-by-one appends reallocate once in every step + 1
    // calls, so a larger step suits long lists.
    void SetGrowStep(int step) { itsGrowStep = step; }
    T* GetData() { return itsData; }
    const T* GetData() const { return itsData; }
    T& operator[](int index) { return itsData[index]; }
    const T& operator[](int index) const { return itsData[index]; }
    T* begin() { return itsData; }
    T* end() { return itsData + itsCount; }
    const T* begin() const { return itsData; }
    const T* end() const { return itsData + itsCount; }

private:
    // Takes over the spare capacity and grow step as well as the elements.
    void CopyFrom(const vlvector& other) {
        itsCount = other.itsCount;
        itsCapacity = other.itsCapacity;
        itsGrowStep = other.itsGrowStep;
        itsData = nullptr;
        // A source that never allocated has a null buffer, so there is nothing to copy.
        if (itsCapacity > 0) {
            itsData = static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(itsCapacity)));
            std::memcpy(static_cast<void*>(itsData), other.itsData,
                        sizeof(T) * static_cast<size_t>(itsCapacity));
        }
    }
    void Free() {
        ::operator delete(itsData);
        // Leaves a valid empty vector that SetSize can fill again; the grow step is kept.
        itsData = nullptr;
        itsCount = 0;
        itsCapacity = 0;
    }

    T* itsData = nullptr;
    int itsCount = 0;
    int itsCapacity = 0;
    int itsGrowStep = kDefaultGrowStep;
};

// Stores its elements inside the object, so it needs no allocation and copies as its elements do.
template <class T, int N>
struct vlarray {
    // The empty braces value-initialise the elements, so numbers start at 0.
    T items[N]{};

    T& operator[](int index) { return items[index]; }
    const T& operator[](int index) const { return items[index]; }
    static constexpr int Size() { return N; }
    T* begin() { return items; }
    T* end() { return items + N; }
    const T* begin() const { return items; }
    const T* end() const { return items + N; }
};

template <class T>
class vlarray_dyn {
    static_assert(std::is_trivially_copyable_v<T>, "vlarray_dyn holds plain records");

public:
    vlarray_dyn() = default;
    explicit vlarray_dyn(int size) { SetSize(size); }
    vlarray_dyn(const vlarray_dyn& other) { CopyFrom(other); }
    vlarray_dyn& operator=(const vlarray_dyn& other) {
        if (this != &other) {
            Free();
            CopyFrom(other);
        }
        return *this;
    }
    ~vlarray_dyn() { Free(); }

    // Sets the size once; the elements start zero-filled.
    void SetSize(int size) {
        // Unlike vlvector, a second call discards the old elements instead of carrying them over.
        // A size of 0 or less leaves the array empty with a null pointer.
        Free();
        if (size > 0) {
            itsData = static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(size)));
            std::memset(static_cast<void*>(itsData), 0, sizeof(T) * static_cast<size_t>(size));
            itsSize = size;
        }
    }

    int GetSize() const { return itsSize; }
    T* GetData() { return itsData; }
    const T* GetData() const { return itsData; }
    T& operator[](int index) { return itsData[index]; }
    const T& operator[](int index) const { return itsData[index]; }
    T* begin() { return itsData; }
    T* end() { return itsData + itsSize; }

private:
    // There is no spare capacity here, so exactly itsSize elements are allocated and copied.
    void CopyFrom(const vlarray_dyn& other) {
        itsSize = other.itsSize;
        itsData = nullptr;
        if (itsSize > 0) {
            itsData = static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(itsSize)));
            std::memcpy(static_cast<void*>(itsData), other.itsData,
                        sizeof(T) * static_cast<size_t>(itsSize));
        }
    }
    void Free() {
        ::operator delete(itsData);
        itsData = nullptr;
        itsSize = 0;
    }

    T* itsData = nullptr;
    int itsSize = 0;
};

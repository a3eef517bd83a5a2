#pragma once
// A module class of a toy drawn as a sphere model (bone, stick, bottle, tug toy): its recipe
// loads the filmstrip for the shelf and toy-box pictures only, and its closing step loads the
// kind's model and scripts.

#include "toys/common/ToyRecipe.h"

template <class Kind>
class ModuleModelToy : public ModuleToy<Kind> {
public:
    using ModuleToy<Kind>::ModuleToy;

protected:
    void CloseSetUp() override { this->LoadModel(Kind::kFolder, Kind::kName); }
};

#pragma once
// The rules a pet's mind keeps between frames, checked by the headless world after every
// frame: the goal, emotion and to-do lists are filled from the front without gaps, no two
// goals are one goal (name and target), and every count and number lies within its bounds.

#include <string>
#include <vector>

class PetSprite;

// One line per broken rule; empty when the mind is sound.
std::vector<std::string> CheckMindInvariants(const PetSprite& pet);

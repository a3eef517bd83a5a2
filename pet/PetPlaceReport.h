#pragma once
// Where the pets on the stage are, written into the behaviour trace when the program is asked
// (platform/ReportSignal.h): for each pet a line "pet ID at X,Y head X,Y", its draw point (the
// place the pet door and the other places are measured from) and the middle of its head's grab
// square, then "pet door at X,Y", the middle of the door a dropped pet goes out by; all in
// stage coordinates.

class XStage;

void TracePetPlaces(const XStage& stage);

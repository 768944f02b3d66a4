#pragma once
// All shared records in one include.
#include "curriculum.h"
#include "round.h"
#include "statisticsrecords.h"
#include "word.h"

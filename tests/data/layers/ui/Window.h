#pragma once
#include <QWidget>
#include "low/Lower.h"

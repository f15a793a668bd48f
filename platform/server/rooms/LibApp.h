#pragma once
// The App library of the financial application and its messaging values.

#pragma once

// (not yet built)

#pragma once

// Makes every component type of the engine and the game known to the scene
// loader by name. Called once at start-up, before the first scene loads.
void RegisterAllTypes();

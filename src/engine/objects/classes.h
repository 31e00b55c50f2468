// Registration of the map objects' persistent classes.
#pragma once

void RegisterObjectClasses();

// The one explicit registration list of every persistent class. Programs and
// tests call RegisterAllClasses() once before reading or writing any file;
// calling it again is harmless.
#pragma once

void RegisterAllClasses();

// The collision pass: writes hit records into the tasks of the tables that meet.
#pragma once

void CollideTasks();

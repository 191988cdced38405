"""The window tests still import the .cfg reader and writer by this name;
it lives in testkit.cfg_file."""
from testkit.cfg_file import *  # noqa: F401,F403

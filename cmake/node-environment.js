// A program run by node sees the environment it was started in, as a native one would.
Module['preRun'] = [].concat(Module['preRun'] || [], () => Object.assign(ENV, process.env));

# The two commands a person needs: `make run` and `make test`. Both install what is missing
# (Debian 12 or 13, through apt-get: scripts/install-deps.sh), configure and build first; `make
# run` installs the tour's tools only where there is no display. Each
# build is a preset of CMakePresets.json, which Qt Creator and `cmake --preset` read too.
JOBS ?= $(shell nproc)

.PHONY: run test test-unit build program deps deps-run deps-package tour clean bench windows windows-deps

run: program
	@scripts/start.sh build

# Every test but the package's, side by side where tests are independent: the Windows layer's unit
# tests under Wine and the checks of the Windows executables among them.
test: build windows
	ctest --preset default -j$(JOBS)

# The inner loop: the widget and pixel tests, a few seconds in all.
test-unit: build
	ctest --preset unit -j$(JOBS)

build: deps
	cmake --preset default
	cmake --build --preset default -j$(JOBS)

# Running needs only the program; the tests, benchmarks and soak are built by `make test`.
program: deps-run
	cmake --preset default
	cmake --build --preset program -j$(JOBS)

# What the Linux builds and their tests need; the Windows build's toolchain and Wine come with
# `make windows`, which `make test` builds.
deps:
	@scripts/install-deps.sh test

deps-run:
	@scripts/install-deps.sh run

deps-package:
	@scripts/install-deps.sh package

# Benchmarks (bench/README.md): a Release build of their own, then one table of medians and ratios.
bench: deps
	cmake --preset bench
	cmake --build --preset bench -j$(JOBS)
	PYTHONPATH=$(CURDIR)/tests/support/python /usr/bin/python3 bench/run_bench.py build-bench $(BENCH_ARGS)

# The tour needs its virtual screen whether there is a display or not.
tour: program
	@scripts/install-deps.sh tour
	@scripts/tour.sh build/picturelist

clean:
	rm -rf build build-asan build-fuzz build-bench build-windows-i686 build-windows-x86_64

# The Windows program, cross-built with mingw-w64 for 32-bit and 64-bit x86, and its installer,
# made with NSIS, in build/windows: picturelist-i686.exe, picturelist-x86_64.exe (each one file
# that needs only Windows' own DLLs) and picturelist-setup.exe, which installs the one that fits
# the system.
WINDOWS_OUT = build/windows
VERSION = $(shell sed -n 's/^project.picturelist VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

windows: windows-deps
	cmake --preset windows-i686
	cmake --build --preset windows-i686 -j$(JOBS)
	cmake --preset windows-x86_64
	cmake --build --preset windows-x86_64 -j$(JOBS)
	mkdir -p $(WINDOWS_OUT)
	cp build-windows-i686/picturelist.exe $(WINDOWS_OUT)/picturelist-i686.exe
	cp build-windows-x86_64/picturelist.exe $(WINDOWS_OUT)/picturelist-x86_64.exe
	makensis -V2 -DVERSION=$(VERSION) -DBUILD=$(CURDIR)/$(WINDOWS_OUT) windows/installer.nsi

windows-deps:
	@scripts/install-windows-deps.sh

# The Windows executables' sizes, first frame and memory under Wine (bench/README.md).
.PHONY: bench-windows
bench-windows: windows
	PYTHONPATH=$(CURDIR)/tests/support/python /usr/bin/python3 bench/windows_bench.py $(WINDOWS_OUT) $(BENCH_ARGS)

# Evidence that nothing crashes and nothing leaks (cmake/sanitizers, tests/soak, tests/fuzz). The
# sanitizers' options and leak suppressions are built into every executable of those builds.
.PHONY: test-sanitize soak fuzz
FUZZ_SECONDS ?= 60
SOAK_EVENTS ?= 100000

# The whole test suite built with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j$(JOBS)
	ctest --preset sanitize -j1

# The full random-input run; prints its seed (replay with SOAK_SEED=...) and judges memory.
soak: build
	QT_QPA_PLATFORM=offscreen build/tests/soak/soak $(SOAK_EVENTS) $(SOAK_SEED)

# The window definition loader under libFuzzer for FUZZ_SECONDS, built with clang.
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j$(JOBS)
	scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)

# The Debian package (debian/), built the Debian way into build/package; install it with
# `sudo apt-get install ./build/package/picturelist_*.deb`. test-package builds it, checks it,
# installs and removes it, and builds it twice more to see that it comes out the same.
.PHONY: package test-package
package: deps-package
	scripts/package.sh build/package

test-package: build
	ctest --preset package -j1

# The two commands a person needs: `make run` and `make test`. Both install what is missing
# (Debian 12, through apt-get), configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build program deps tour clean bench

run: program
	@scripts/run.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j1

build: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

# Running needs only the program; the tests, benchmarks and soak are built by `make test`.
program: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS) --target picturelist

deps:
	@scripts/install-deps.sh

# Benchmarks (bench/README.md): a Release build of their own, then one table of medians and ratios.
BENCH_BUILD ?= build-bench
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPICTURELIST_BENCH=ON
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target benchmarks
	PYTHONPATH=$(CURDIR)/tests/support/python /usr/bin/python3 bench/run_bench.py $(BENCH_BUILD) $(BENCH_ARGS)

tour: program
	@scripts/tour.sh $(BUILD)/picturelist

clean:
	rm -rf $(BUILD)

# Evidence that nothing crashes and nothing leaks (tests/sanitizers, tests/soak, tests/fuzz).
.PHONY: test-sanitize soak fuzz
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_EVENTS ?= 100000
# Leaks are looked for at each test's exit; only the libraries under Qt are suppressed.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:max_allocation_size_mb=1024 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0

# The whole test suite built with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DPICTURELIST_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j1

# The full random-input run; prints its seed (replay with SOAK_SEED=...) and judges memory.
soak: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tests/soak/soak $(SOAK_EVENTS) $(SOAK_SEED)

# The window definition loader under libFuzzer for FUZZ_SECONDS, built with clang.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DPICTURELIST_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target form_loader_fuzz
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The Debian package (cmake/Packaging.cmake), written into $(BUILD); install it with
# `sudo apt-get install ./$(BUILD)/picturelist_*.deb`.
.PHONY: package
package: build
	cd $(BUILD) && cpack -G DEB

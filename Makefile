# The two commands a person needs: `make run` and `make test`. Both install what is missing
# (Debian 12, through apt-get), configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps tour clean bench

run: build
	@scripts/run.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j1

build: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@scripts/install-deps.sh

# Benchmarks (bench/README.md): a Release build of their own, then one table of medians and ratios.
BENCH_BUILD ?= build-bench
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPICTURELIST_BENCH=ON
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target benchmarks
	/usr/bin/python3 bench/run_bench.py $(BENCH_BUILD) $(BENCH_ARGS)

tour: build
	@scripts/tour.sh $(BUILD)/picturelist

clean:
	rm -rf $(BUILD)

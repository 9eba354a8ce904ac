"""Pictures as the screen shows them: read from screenshots and files, compared pixel for pixel.

ImageMagick reads and writes the files; the driver itself only ever handles 8-bit RGB.
"""

import subprocess

from .processes import DriveError


class Image:
    """An RGB picture as the screen shows it, addressed as pixel(x, y) -> (r, g, b)."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = bytes(data)

    @classmethod
    def from_ppm(cls, blob):
        # Binary PPM: "P6", width, height, maximum, each followed by one whitespace, then RGB bytes.
        fields = []
        pos = 0
        while len(fields) < 4:
            while blob[pos : pos + 1].isspace():
                pos += 1
            if blob[pos : pos + 1] == b"#":
                pos = blob.index(b"\n", pos) + 1
                continue
            end = pos
            while not blob[end : end + 1].isspace():
                end += 1
            fields.append(blob[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise DriveError("not an 8-bit binary PPM picture")
        width, height = int(fields[1]), int(fields[2])
        pos += 1
        return cls(width, height, blob[pos : pos + width * height * 3])

    @classmethod
    def load(cls, path, *options):
        """Any picture ImageMagick reads, as RGB; options go to `convert` before the output."""
        blob = subprocess.run(
            ["convert", str(path), *options, "-depth", "8", "ppm:-"], check=True, capture_output=True, timeout=60
        ).stdout
        return cls.from_ppm(blob)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel {x},{y} outside a {self.width}x{self.height} picture")
        i = (y * self.width + x) * 3
        return tuple(self.data[i : i + 3])

    def crop(self, x, y, width, height):
        if x < 0 or y < 0 or x + width > self.width or y + height > self.height:
            raise IndexError(f"{width}x{height}+{x}+{y} outside a {self.width}x{self.height} picture")
        stride = self.width * 3
        rows = [self.data[(y + r) * stride + x * 3 : (y + r) * stride + (x + width) * 3] for r in range(height)]
        return Image(width, height, b"".join(rows))

    def scaled(self, factor):
        """Each pixel as a factor x factor block, as a screen of that density shows a picture drawn crisp."""
        rows = []
        for y in range(self.height):
            row = b"".join(self.data[(y * self.width + x) * 3 : (y * self.width + x) * 3 + 3] * factor for x in range(self.width))
            rows.extend([row] * factor)
        return Image(self.width * factor, self.height * factor, b"".join(rows))

    def colours(self):
        return {self.pixel(x, y) for y in range(self.height) for x in range(self.width)}

    def find(self, template, left, top, right, bottom):
        """Top-left corners (x, y), within the given bounds, where template appears pixel for pixel."""
        found = []
        row_bytes = template.width * 3
        first_row = template.data[:row_bytes]
        for y in range(max(top, 0), min(bottom, self.height - template.height + 1)):
            for x in range(max(left, 0), min(right, self.width - template.width + 1)):
                if self.crop(x, y, template.width, 1).data != first_row:
                    continue
                if self.crop(x, y, template.width, template.height).data == template.data:
                    found.append((x, y))
        return found

    def __eq__(self, other):
        return isinstance(other, Image) and (self.width, self.height, self.data) == (
            other.width,
            other.height,
            other.data,
        )

    def to_ppm(self):
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + self.data

    def save(self, path):
        """Saves in the format the file name says (PNG for the tour)."""
        # Without dates or other metadata: the same picture gives the same file.
        subprocess.run(["convert", "ppm:-", "-strip", str(path)], input=self.to_ppm(), check=True, timeout=60)

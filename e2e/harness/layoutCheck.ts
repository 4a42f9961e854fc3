// Checks of what a window shows, run inside the real page on its laid-out elements: text cut by its box,
// a short label wrapped onto a second line, text covered by another element, and text whose colour is
// too close to its own background (WCAG AA).
import type { Browser } from "./browser";

export interface LayoutFault {
  kind: "cut" | "wrapped" | "covered" | "contrast";
  text: string;
  where: string;
  detail: string;
}

/** Runs in the page: every fault of the elements on screen. */
function findFaults(): LayoutFault[] {
  type Rgba = [number, number, number, number];
  const faults: LayoutFault[] = [];
  const viewport = { width: window.innerWidth, height: window.innerHeight };

  function describe(element: Element): string {
    const parts: string[] = [];
    let node: Element | null = element;
    for (let depth = 0; node && depth < 3; depth += 1, node = node.parentElement) {
      const classes = Array.from(node.classList).slice(0, 2).join(".");
      parts.unshift(node.tagName.toLowerCase() + (classes ? `.${classes}` : ""));
    }
    return parts.join(" > ");
  }

  function parseColour(value: string): Rgba | null {
    const numbers = value.match(/-?[\d.]+(e-?\d+)?/g)?.map(Number);
    if (!numbers) return null;
    if (value.startsWith("rgb")) return [numbers[0]!, numbers[1]!, numbers[2]!, numbers[3] ?? 1];
    if (value.startsWith("color(srgb")) {
      return [numbers[0]! * 255, numbers[1]! * 255, numbers[2]! * 255, numbers[3] ?? 1];
    }
    return null;
  }

  function over(top: Rgba, below: Rgba): Rgba {
    const a = top[3];
    return [top[0] * a + below[0] * (1 - a), top[1] * a + below[1] * (1 - a), top[2] * a + below[2] * (1 - a), 1];
  }

  function luminance([r, g, b]: Rgba): number {
    const channel = (v: number) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
  }

  /** The solid colour behind an element, or null where an image or gradient lies behind it. */
  function backgroundOf(element: Element): Rgba | null {
    const layers: Rgba[] = [];
    for (let node: Element | null = element; node; node = node.parentElement) {
      const style = getComputedStyle(node);
      if (style.backgroundImage !== "none") return null;
      const colour = parseColour(style.backgroundColor);
      if (colour && colour[3] > 0) {
        layers.push(colour);
        if (colour[3] >= 1) break;
      }
    }
    let result: Rgba = [255, 255, 255, 1];
    for (const layer of layers.reverse()) result = over(layer, result);
    return result;
  }

  function visible(element: Element): boolean {
    for (let node: Element | null = element; node; node = node.parentElement) {
      const style = getComputedStyle(node);
      if (style.visibility === "hidden" || style.display === "none" || Number(style.opacity) === 0) return false;
    }
    return true;
  }

  /** The part of the rectangle that the element's own clipping and its scrolling or clipping ancestors leave on screen. */
  function shownPart(element: Element, rect: DOMRect): DOMRect | null {
    let left = Math.max(rect.left, 0);
    let top = Math.max(rect.top, 0);
    let right = Math.min(rect.right, viewport.width);
    let bottom = Math.min(rect.bottom, viewport.height);
    for (let node: Element | null = element; node; node = node.parentElement) {
      const style = getComputedStyle(node);
      if (style.overflowX !== "visible" || style.overflowY !== "visible") {
        const clip = node.getBoundingClientRect();
        left = Math.max(left, clip.left);
        top = Math.max(top, clip.top);
        right = Math.min(right, clip.right);
        bottom = Math.min(bottom, clip.bottom);
      }
    }
    return right - left >= 2 && bottom - top >= 2 ? new DOMRect(left, top, right - left, bottom - top) : null;
  }

  const disabledOrInert = (element: Element) =>
    element.closest(":disabled, [aria-disabled=true], [inert], [aria-hidden=true]") !== null;

  // Elements that hold text of their own.
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const owners = new Map<Element, Text[]>();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node as Text;
    if (text.data.trim() === "" || !text.parentElement) continue;
    const owner = text.parentElement;
    if (["SCRIPT", "STYLE", "OPTION", "TEXTAREA", "NOSCRIPT"].includes(owner.tagName)) continue;
    owners.set(owner, [...(owners.get(owner) ?? []), text]);
  }

  const textBoxes: { element: Element; rect: DOMRect }[] = [];
  for (const [element, texts] of owners) {
    if (!visible(element)) continue;
    const label = texts
      .map((t) => t.data)
      .join("")
      .trim();
    const range = document.createRange();
    const lineTops = new Set<number>();
    let textRect: DOMRect | null = null;
    for (const text of texts) {
      range.selectNodeContents(text);
      for (const rect of Array.from(range.getClientRects())) {
        if (rect.width < 1 || rect.height < 1) continue;
        lineTops.add(Math.round(rect.top));
        textRect = textRect ?? rect;
      }
    }
    if (!textRect) continue;
    // Text for screen readers only is laid out in a box of one pixel on purpose.
    const box = element.getBoundingClientRect();
    if (box.width <= 1 || box.height <= 1) continue;
    const shown = shownPart(element, textRect);
    if (!shown) continue;
    textBoxes.push({ element, rect: shown });
    const where = describe(element);

    // Cut: the text needs more room than its box gives and the box hides the rest.
    for (let node: Element | null = element; node && node !== document.body; node = node.parentElement) {
      const style = getComputedStyle(node);
      const clips = style.overflowX === "hidden" || style.overflowX === "clip";
      const inline = style.display.startsWith("inline") && style.display !== "inline-block";
      if (!inline && node.scrollWidth > node.clientWidth + 1 && (clips || node.tagName === "BUTTON")) {
        const scrolls = style.overflowX === "auto" || style.overflowX === "scroll";
        // An ellipsis is intended where the whole text stays at hand as the element's title.
        const intended = style.textOverflow === "ellipsis" && node.closest("[title]") !== null;
        if (!scrolls && !intended) {
          faults.push({ kind: "cut", text: label, where, detail: `${node.scrollWidth} > ${node.clientWidth}` });
        }
        break;
      }
      if (node.childElementCount > 3) break; // only the text's own small boxes
    }

    // Wrapped: a control's short label broken onto more lines.
    const control = element.closest("button, [role=tab], [role=button], label, summary, th");
    if (control && label.length <= 12 && lineTops.size > 1) {
      const tops = Array.from(lineTops).sort((a, b) => a - b);
      if (tops[tops.length - 1]! - tops[0]! > 4) {
        faults.push({ kind: "wrapped", text: label, where, detail: `${lineTops.size} lines` });
      }
    }

    // Covered: something else is drawn on the middle of the text.
    const x = shown.left + shown.width / 2;
    const y = shown.top + shown.height / 2;
    const hit = document.elementFromPoint(x, y);
    if (hit && hit !== element && !element.contains(hit) && !hit.contains(element)) {
      faults.push({ kind: "covered", text: label, where, detail: `under ${describe(hit)}` });
    }

    // Contrast, for text a person is meant to read (disabled controls are exempt).
    if (!disabledOrInert(element)) {
      const style = getComputedStyle(element);
      const background = backgroundOf(element);
      const colour = parseColour(style.color);
      if (background && colour) {
        const opacity = (() => {
          let product = 1;
          for (let node: Element | null = element; node; node = node.parentElement) {
            product *= Number(getComputedStyle(node).opacity);
          }
          return product;
        })();
        const ink = over([colour[0], colour[1], colour[2], colour[3] * opacity], background);
        const [light, dark] = [luminance(ink), luminance(background)].sort((a, b) => b - a);
        const ratio = (light! + 0.05) / (dark! + 0.05);
        const size = parseFloat(style.fontSize);
        const bold = Number(style.fontWeight) >= 700;
        const needed = size >= 24 || (bold && size >= 18.66) ? 3 : 4.5;
        if (ratio < needed - 0.005) {
          faults.push({
            kind: "contrast",
            text: label,
            where,
            detail: `${ratio.toFixed(2)}:1 < ${needed}:1 (${style.color} on rgb(${background.slice(0, 3).map(Math.round).join(", ")}))`,
          });
        }
      }
    }
  }

  // Covered inputs: another element's text drawn inside an input's text area.
  for (const input of Array.from(document.querySelectorAll("input:not([type=checkbox]):not([type=radio]), textarea"))) {
    if (!visible(input) || (input as HTMLInputElement).type === "hidden" || (input as HTMLInputElement).type === "file")
      continue;
    const box = input.getBoundingClientRect();
    const style = getComputedStyle(input);
    const content = {
      left: box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft),
      right: box.right - parseFloat(style.borderRightWidth) - parseFloat(style.paddingRight),
      top: box.top + parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop),
      bottom: box.bottom - parseFloat(style.borderBottomWidth) - parseFloat(style.paddingBottom),
    };
    for (const { element, rect } of textBoxes) {
      if (input.contains(element) || element.contains(input)) continue;
      const overlapX = Math.min(rect.right, content.right) - Math.max(rect.left, content.left);
      const overlapY = Math.min(rect.bottom, content.bottom) - Math.max(rect.top, content.top);
      if (overlapX > 1 && overlapY > 1) {
        faults.push({
          kind: "covered",
          text: (element.textContent ?? "").trim(),
          where: describe(element),
          detail: `drawn over the text area of ${describe(input)}`,
        });
      }
    }
  }
  return faults;
}

/** The faults of what the window shows now, after the page had two frames to lay out and paint. */
export async function layoutFaults(browser: Browser): Promise<LayoutFault[]> {
  await browser.executeAsync((done: () => void) => requestAnimationFrame(() => requestAnimationFrame(() => done())));
  return browser.execute(findFaults);
}

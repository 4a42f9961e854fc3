import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useRef, useState } from "react";
import { describe, expect, it, vi } from "vitest";

import { ModalDialog, type ModalDialogProps } from "./ModalDialog";

type Options = Partial<Pick<ModalDialogProps, "closeOnBackdrop">> & { focusSecond?: boolean; returnToOther?: boolean };

function Page({ onClose = () => {}, ...options }: Options & { onClose?: () => void }) {
  const [open, setOpen] = useState(false);
  const second = useRef<HTMLInputElement>(null);
  const other = useRef<HTMLButtonElement>(null);
  const close = () => {
    onClose();
    setOpen(false);
  };
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        打开
      </button>
      <button type="button" ref={other}>
        其他
      </button>
      {open && (
        <ModalDialog
          labelledBy="title"
          className="box"
          backdropClassName="backdrop"
          onClose={close}
          closeOnBackdrop={options.closeOnBackdrop}
          initialFocus={options.focusSecond ? second : undefined}
          returnFocus={options.returnToOther ? other : undefined}
        >
          <h2 id="title">标题</h2>
          <button type="button">第一</button>
          <input aria-label="第二" ref={second} />
          <button type="button" disabled>
            不可用
          </button>
          <button type="button" onClick={close}>
            最后
          </button>
        </ModalDialog>
      )}
    </>
  );
}

async function openPage(options: Options = {}) {
  const user = userEvent.setup();
  const onClose = vi.fn();
  render(<Page {...options} onClose={onClose} />);
  const opener = screen.getByRole("button", { name: "打开" });
  await user.click(opener);
  return { user, onClose, opener, dialog: screen.getByRole("dialog", { name: "标题" }) };
}

describe("ModalDialog", () => {
  it.each([
    { name: "Tab on the last control goes round to the first", start: "最后", keys: "{Tab}", lands: "第一" },
    {
      name: "Shift+Tab on the first control goes round to the last",
      start: "第一",
      keys: "{Shift>}{Tab}{/Shift}",
      lands: "最后",
    },
    { name: "Tab inside moves on and skips a disabled control", start: "第二", keys: "{Tab}", lands: "最后" },
  ])("$name", async ({ start, keys, lands }) => {
    const { user, dialog } = await openPage();
    const control = (name: string) =>
      name === "第二" ? screen.getByRole("textbox", { name }) : screen.getByRole("button", { name });
    control(start).focus();
    await user.keyboard(keys);
    expect(control(lands)).toHaveFocus();
    expect(dialog).toContainElement(document.activeElement as HTMLElement);
  });

  it("never lets a round of Tabs reach the page behind it", async () => {
    const { user, dialog } = await openPage();
    for (let press = 0; press < 6; press += 1) {
      await user.tab();
      expect(dialog).toContainElement(document.activeElement as HTMLElement);
    }
  });

  it.each([
    { name: "the first control", options: {}, focused: () => screen.getByRole("button", { name: "第一" }) },
    { name: "the control it names", options: { focusSecond: true }, focused: () => screen.getByRole("textbox") },
  ])("moves focus to $name when it opens", async ({ options, focused }) => {
    await openPage(options);
    expect(focused()).toHaveFocus();
  });

  it.each([
    { name: "the opener", options: {}, target: "打开" },
    { name: "the element it names", options: { returnToOther: true }, target: "其他" },
  ])("closes on Escape and gives focus back to $name", async ({ options, target }) => {
    const { user, onClose, dialog } = await openPage(options);
    await user.keyboard("{Escape}");
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(dialog).not.toBeInTheDocument();
    expect(screen.getByRole("button", { name: target })).toHaveFocus();
  });

  it.each([
    { closeOnBackdrop: undefined, closes: false },
    { closeOnBackdrop: "click" as const, closes: true },
    { closeOnBackdrop: "mousedown" as const, closes: true },
  ])("a press on the backdrop with closeOnBackdrop $closeOnBackdrop closes it: $closes", async (options) => {
    const { user, onClose, dialog } = await openPage({ closeOnBackdrop: options.closeOnBackdrop });
    await user.click(screen.getByRole("button", { name: "第一" }));
    expect(onClose).not.toHaveBeenCalled();
    await user.click(dialog.parentElement!);
    expect(onClose).toHaveBeenCalledTimes(options.closes ? 1 : 0);
  });
});

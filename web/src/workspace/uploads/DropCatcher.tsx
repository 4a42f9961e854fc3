import type { ChangeEvent } from "react";

import "./uploads.css";

/**
 * A transparent file input over the drop area while a drag of addresses is over it: the engine hands such
 * a drop's files to a file input under the pointer, never to the page's drop handlers. It is never a picker.
 */
export function DropCatcher({
  active,
  generation,
  onChange,
}: {
  active: boolean;
  /** A new input for every drop it took. */
  generation: number;
  onChange(event: ChangeEvent<HTMLInputElement>): void;
}) {
  return (
    <input
      key={generation}
      type="file"
      multiple
      className="tsw-drop-catcher"
      hidden={!active}
      tabIndex={-1}
      aria-hidden="true"
      onClick={(event) => event.preventDefault()}
      onChange={onChange}
    />
  );
}

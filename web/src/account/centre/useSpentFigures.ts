import { useRef, useState } from "react";

/**
 * The figures a request just spent: once a withdrawal or a conversion went through, the record on screen
 * still holds the old sum until a reload answers, and the form must not offer that sum a second time.
 * `spent` holds while the record shown is the one that was current when the request began.
 */
export function useSpentFigures<T extends object>(record: T | null) {
  const latest = useRef(record);
  latest.current = record;
  const [spentRecord, setSpentRecord] = useState<T | null>(null);
  return {
    spent: spentRecord !== null && spentRecord === record,
    /** The record as the request begins. */
    current: (): T | null => latest.current,
    /** After the request went through: the record was not replaced by a reload, so its figures are spent. */
    settle(before: T | null) {
      if (before !== null && latest.current === before) setSpentRecord(before);
    },
  };
}

import { useEffect, useState } from "react";

import { RESEND_DELAY_MS, secondsUntil } from "./loginChecks";

/** The wait before another SMS code may be asked for: the seconds left, ticking once a second. */
export function useResendCountdown(): { secondsLeft: number; start(): void } {
  const [resendAt, setResendAt] = useState<number | null>(null);
  const [now, setNow] = useState(() => Date.now());

  useEffect(() => {
    if (resendAt === null || resendAt <= Date.now()) return;
    const timer = window.setInterval(() => {
      const time = Date.now();
      setNow(time);
      if (time >= resendAt) window.clearInterval(timer);
    }, 1000);
    return () => window.clearInterval(timer);
  }, [resendAt]);

  function start() {
    const time = Date.now();
    setNow(time);
    setResendAt(time + RESEND_DELAY_MS);
  }

  return { secondsLeft: secondsUntil(resendAt, now), start };
}

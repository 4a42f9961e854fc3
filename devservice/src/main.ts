import { DevService } from "./server.js";

function usage(message: string): never {
  process.stderr.write(
    `${message}\nusage: node dist/main.js [--port 18000|N|0] [--control] [--event-delay-ms N] [--log]\n`,
  );
  process.exit(2);
}

function parseArgs(argv: string[]) {
  const options = { port: 18000, control: false, eventDelayMs: 250, log: false };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i]!;
    const value = () => {
      const next = argv[++i];
      if (next === undefined || !/^\d+$/.test(next)) usage(`${arg} needs a whole number`);
      return Number(next);
    };
    if (arg === "--port") {
      options.port = value();
      if (options.port > 65535) usage("--port must be at most 65535");
    } else if (arg === "--control") options.control = true;
    else if (arg === "--event-delay-ms") options.eventDelayMs = value();
    else if (arg === "--log") options.log = true;
    else usage(`unknown argument: ${arg}`);
  }
  return options;
}

const options = parseArgs(process.argv.slice(2));
try {
  const service = await DevService.start(options);
  process.stdout.write(`listening on ${service.origin}\n`);
  const stop = () => {
    void service.close().then(() => process.exit(0));
  };
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
} catch (error) {
  process.stderr.write(`devservice: cannot listen on 127.0.0.1:${options.port}: ${(error as Error).message}\n`);
  process.exit(1);
}
